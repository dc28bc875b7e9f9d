#include "discovery/relay_http_search.h"

#include "discovery/relay_page.h"
#include "platform/http_get.h"
#include "platform/http_url.h"

namespace nodequest {
namespace {

RelayFailure relayFailure(const PageFetchFailure& fetch, const std::string& address) {
    const auto url = ParseHttpUrl(address);
    RelayFailure failure{RelayFailure::kNotRelayPage, fetch.connect, url ? url->port : 0};
    switch (fetch.kind) {
        case PageFetchFailure::kBadAddress:
            failure.kind = RelayFailure::kName;
            break;
        case PageFetchFailure::kUnresolved:
            failure.kind = RelayFailure::kUnresolved;
            break;
        case PageFetchFailure::kConnect:
            failure.kind = RelayFailure::kConnect;
            break;
        case PageFetchFailure::kNoReply:
            failure.kind = RelayFailure::kNoAnswer;
            break;
        default:
            break;
    }
    return failure;
}

}  // namespace

std::string RelayPageAddress(const std::string& relay, const std::string& project) {
    return "http://" + relay + "/device.get?DeviceType=" + project;
}

int RunHttpRelaySearch(const std::string& relay, const std::string& project, std::chrono::milliseconds limit,
                       DeviceTable& table, RelayFailure* failure) {
    bool cut = false;
    PageFetchFailure fetchFailure;
    const std::string address = RelayPageAddress(relay, project);
    auto page = FetchHttpPage(address, limit, kRelayPageCap, &cut, &fetchFailure);
    if (page && cut) {
        // The last line of a page cut at the cap is a row missing its end; read as a row it would mix
        // the cells it has with the previous device's.
        page->resize(page->rfind('\n') == std::string::npos ? 0 : page->rfind('\n') + 1);
    }
    PageLines lines = page ? RelayPageLines(*page) : PageLines();
    const std::size_t before = table.devices.size();
    CleanHtml(lines);
    PhaseItem(lines, table);
    const int read = static_cast<int>(table.devices.size() - before);
    // A relay that lists no devices says so in its page; that is an answer, not a failure.
    const bool emptyRelay = page && page->find("No available items") != std::string::npos;
    if (failure != nullptr && read == 0 && !emptyRelay) {
        *failure = relayFailure(fetchFailure, address);
    }
    return read;
}

}  // namespace nodequest
