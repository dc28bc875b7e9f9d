/*
 * Picks a search method from the relay choice, protocol text and adapter selection, and which
 * boxes a method switch enables.
 */
#include "discovery/search_method.h"

namespace nodequest {

SearchMethod ChooseSearchMethod(bool relaySelected, std::string_view relayProtocol,
                                const AdapterTable& adapters, int adapterIndex) {
    if (relaySelected && relayProtocol == "HttpCmd") {
        return SearchMethod::kHttpRelay;
    }
    if (relaySelected && relayProtocol == "TCP") {
        return SearchMethod::kTcpRelay;
    }
    return adapters.selectsAllAdapters(adapterIndex) ? SearchMethod::kMultiAdapter
                                                     : SearchMethod::kSingleAdapter;
}

// Relay enables the relay and protocol boxes but not the adapter selector; broadcast the reverse.
MethodBoxes BoxesForMethod(bool relaySelected) {
    return {relaySelected, relaySelected, !relaySelected};
}

}  // namespace nodequest
