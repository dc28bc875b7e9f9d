#include "discovery/search_engine.h"

#include "discovery/multi_adapter_search.h"
#include "discovery/relay_http_search.h"
#include "discovery/relay_tcp_search.h"

namespace nodequest {
namespace {

void runUdpSearch(const SearchRequest& request, SearchResult& result, Log& log) {
    const SearchWaits waits = WaitsForDelay(request.delay);
    UdpSearchContext context{waits, request.endpoints, request.family, result.table, log};
    if (result.method == SearchMethod::kMultiAdapter) {
        const MultiAdapterResult multi = RunMultiAdapterSearch(request.adapters, context);
        result.ran = multi.socketsOpened;
        result.counts = multi.counts;
        return;
    }
    SingleAdapterTarget target{request.adapterText, std::nullopt};
    if (request.relaySelected) {
        target.relayAddress = request.relayAddress;
    }
    const SingleAdapterResult single = RunSingleAdapterSearch(target, context);
    result.ran = single.socketOpened;
    result.counts = single.counts;
    result.warning = single.storeFull ? kReceiveBufferFull : "";
}

}  // namespace

SearchResult RunSearch(const SearchRequest& request, Log& log) {
    SearchResult result;
    result.table.projectFilter = request.project;
    result.table.reset();
    result.table.grid.setRowCount(1);
    result.method = ChooseSearchMethod(request.relaySelected, request.relayProtocol, request.adapters,
                                       request.adapterIndex);
    result.throughRelay = request.relaySelected && result.method != SearchMethod::kMultiAdapter;
    SearchButtons buttons;
    switch (result.method) {
        case SearchMethod::kHttpRelay:
            RunHttpRelaySearch(request.relayAddress, request.project, request.relayLimit, result.table);
            break;
        case SearchMethod::kTcpRelay:
            RunTcpRelaySearch(request.relayAddress,
                              {request.endpoints.devicePort, request.relayPause, request.relayLimit},
                              request.family, result.table, log);
            break;
        default:
            runUdpSearch(request, result, log);
            break;
    }
    if (result.method == SearchMethod::kHttpRelay || result.method == SearchMethod::kTcpRelay) {
        buttons.searchEnabled = true;
        buttons.delayEnabled = true;
    }
    result.outcome =
        FinishSearch(result.table, request.sortColumn, request.project, request.upnpChecked, buttons);
    return result;
}

bool SearchOperation::start(SearchRequest request, Log& log, Completion completion) {
    if (m_running.exchange(true)) {
        return false;
    }
    wait();
    m_worker = std::thread([this, request = std::move(request), &log, completion = std::move(completion)] {
        const SearchResult result = RunSearch(request, log);
        m_running = false;
        completion(result);
    });
    return true;
}

void SearchOperation::wait() {
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) {
        m_worker.join();
    }
}

}  // namespace nodequest
