/*
 * Runs one device search for the window's request. ChooseSearchMethod picks HTTP relay, TCP relay
 * or a UDP search on one or all adapters, and the chosen runner fills the result's table, counts
 * and relay failure; the relay runners' return values are not used.
 */
#include "discovery/search_engine.h"

#include "discovery/multi_adapter_search.h"
#include "discovery/relay_http_search.h"
#include "discovery/relay_tcp_search.h"

namespace nodequest {
namespace {

void runUdpSearch(const SearchRequest& request, DeviceSearchResult& result, Log& log) {
    const SearchWaits waits = WaitsForDelay(request.delay);
    UdpSearchContext context{waits, request.endpoints, request.family, result.table, log};
    if (result.method == SearchMethod::kMultiAdapter) {
        const MultiAdapterResult multi = RunMultiAdapterSearch(request.adapters, context);
        result.ran = multi.socketsOpened;
        result.counts = multi.counts;
        result.adapterAnswers = multi.adapterAnswers;
        return;
    }
    // With a relay selected but a protocol other than HttpCmd or TCP, the single-adapter search
    // sends its packets to the relay address instead of the broadcast address.
    SingleAdapterTarget target{request.adapterText, std::nullopt};
    if (request.relaySelected) {
        target.relayAddress = request.relayAddress;
    }
    const SingleAdapterResult single = RunSingleAdapterSearch(target, context);
    result.ran = single.socketOpened;
    result.counts = single.counts;
    result.warning = single.storeFull ? kReceiveBufferFull : "";
    result.storeFull = single.storeFull;
    // An empty table after a relayed UDP search is reported as no answer on the device port.
    if (request.relaySelected && result.table.devices.empty()) {
        result.relayFailure = {RelayFailure::kNoAnswer, ConnectFailure::kNone, request.endpoints.devicePort};
    }
}

}  // namespace

DeviceSearchResult RunDeviceSearch(const SearchRequest& request, Log& log) {
    DeviceSearchResult result;
    // Set before reset, which leaves it alone, so ParserPlainPkg filters from the first answer.
    result.table.projectFilter = request.project;
    result.table.reset();
    result.table.grid.setRowCount(1);
    result.method = ChooseSearchMethod(request.relaySelected, request.relayProtocol, request.adapters,
                                       request.adapterIndex);
    // A relay with another protocol can still lead to the all-adapter search, which is not given
    // the relay address, so that case is not counted as relayed.
    result.throughRelay = request.relaySelected && result.method != SearchMethod::kMultiAdapter;
    switch (result.method) {
        case SearchMethod::kHttpRelay:
            RunHttpRelaySearch(request.relayAddress, request.project, request.relayLimit, result.table,
                               &result.relayFailure);
            break;
        case SearchMethod::kTcpRelay:
            RunTcpRelaySearch(request.relayAddress,
                              {request.endpoints.devicePort, request.relayPause, request.relayLimit},
                              request.family, result.table, log, &result.relayFailure);
            break;
        default:
            runUdpSearch(request, result, log);
            break;
    }
    return result;
}

}  // namespace nodequest
