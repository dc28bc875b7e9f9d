#include "discovery/relay_http_search.h"

#include "discovery/relay_page.h"
#include "platform/http_get.h"

namespace nodequest {

std::string RelayPageAddress(const std::string& relay, const std::string& project) {
    return "http://" + relay + "/device.get?DeviceType=" + project;
}

int RunHttpRelaySearch(const std::string& relay, const std::string& project, std::chrono::milliseconds limit,
                       DeviceTable& table) {
    bool cut = false;
    auto page = FetchHttpPage(RelayPageAddress(relay, project), limit, kRelayPageCap, &cut);
    if (page && cut) {
        // The last line of a page cut at the cap is a row missing its end; read as a row it would mix
        // the cells it has with the previous device's.
        page->resize(page->rfind('\n') == std::string::npos ? 0 : page->rfind('\n') + 1);
    }
    PageLines lines = page ? RelayPageLines(*page) : PageLines();
    const std::size_t before = table.devices.size();
    CleanHtml(lines);
    PhaseItem(lines, table);
    return static_cast<int>(table.devices.size() - before);
}

}  // namespace nodequest
