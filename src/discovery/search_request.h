#pragma once

#include <chrono>
#include <string>

#include "common/project_names.h"
#include "discovery/adapter_table.h"
#include "discovery/delay_time.h"
#include "discovery/onvif_search.h"
#include "discovery/packet_codec.h"
#include "platform/discovery_sockets.h"

namespace nodequest {

// The main window's choices a search reads.
struct SearchRequest {
    bool relaySelected = false;         // "IP Relay" instead of "Local Broadcast"
    std::string relayAddress;           // relay box text
    std::string relayProtocol = "TCP";  // protocol box text
    AdapterTable adapters;
    int adapterIndex = 0;     // adapter selector index into the table
    std::string adapterText;  // adapter selector text: the address single-adapter mode binds
    DelayTime delay = DelayTime::kMiddle;
    std::string project{kAllProjects};
    bool upnpChecked = false;
    bool onvifChecked = false;  // ONVIF devices join the rows (project "ALL" or "ONVIF", not through a relay)
    OnvifSearchOptions onvif;   // how that search runs, inside the device search's wait
    int sortColumn = 0;
    FamilyWord family;
    DiscoveryEndpoints endpoints;
    std::chrono::milliseconds relayPause{1000};   // TCP relay: pause between the request and the answer wait
    std::chrono::milliseconds relayLimit{20000};  // relay connections, first answer byte and HTTP page
};

}  // namespace nodequest
