/*
 * Supplies the fixed entries of the project filter box and decides when UPnP Search is offered.
 */
#include "ui/project_filter.h"

#include "platform/text_compare.h"

namespace nodequest {

const std::vector<std::string_view>& ProjectFilterItems() {
    // Built once on first call, so the returned reference stays valid for the program's life.
    static const std::vector<std::string_view> kItems = {kAllProjects, "DVR", "NVR/VSS",
                                                         "IP-Cam",     "VDS", "Video-Server"};
    return kItems;
}

bool UpnpSearchVisible(std::string_view projectText) {
    return EqualsNoCase(projectText, kAllProjects);
}

}  // namespace nodequest
