#include "ui/project_filter.h"

#include <algorithm>
#include <cctype>

namespace nodequest {

const std::vector<std::string_view>& ProjectFilterItems() {
    static const std::vector<std::string_view> kItems = {"ALL",    "DVR", "NVR/VSS",
                                                         "IP-Cam", "VDS", "Video-Server"};
    return kItems;
}

bool UpnpSearchVisible(std::string_view projectText) {
    constexpr std::string_view kAll = "ALL";
    return std::equal(projectText.begin(), projectText.end(), kAll.begin(), kAll.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

}  // namespace nodequest
