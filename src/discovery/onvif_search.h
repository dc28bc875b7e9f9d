#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "discovery/delay_time.h"
#include "discovery/probe_matches.h"
#include "discovery/ws_discovery_messages.h"
#include "platform/log.h"

namespace nodequest {

// An adapter the Probes leave through, with the mask that says which answers lie on its subnet.
struct OnvifSearchAdapter {
    std::string address;
    std::string netmask = "255.255.255.0";
};

// The types ONVIF devices declare; one Probe goes out for each.
inline const std::vector<QualifiedName> kOnvifProbeTypes = {
    {std::string(soap_ns::kNetworkVideo), "NetworkVideoTransmitter"},
    {std::string(soap_ns::kDevice), "Device"},
};
// What Windows hosts and wsdd declare; added when every responder is wanted.
inline const QualifiedName kDevicesProfileDevice{std::string(soap_ns::kDevicesProfile), "Device"};

struct OnvifSearchOptions {
    std::vector<OnvifSearchAdapter> adapters;
    bool multicast = true;                  // the Probes go to the group through each adapter
    std::vector<std::string> rangeTargets;  // and unicast to each of these addresses, paced
    std::string group = kWsDiscoveryGroup;
    int port = kWsDiscoveryPort;
    std::vector<QualifiedName> probeTypes = kOnvifProbeTypes;
    std::chrono::milliseconds window{3000};         // how long answers are collected
    std::chrono::milliseconds repeatInterval{200};  // between a Probe and its repetition
    std::size_t maxDatagrams = 8192;
    std::size_t maxResponders = 1024;
};

// One responder, however many answers and adapters it came through.
struct OnvifResponder {
    DiscoveryMatch match;        // its first answer; XAddrs learnt by Resolve when the answer had none
    std::string sourceAddress;   // where its first answer came from
    std::string adapterAddress;  // the adapter that answer came in on
    bool outsideSubnet = false;  // the source lies outside that adapter's subnet
    std::string xaddr;           // the device service URL chosen, "" when none was learnt
    bool onvif = false;          // declares an ONVIF type or scope
};

// The ONVIF window of a search: the shortest time the family's search itself waits, so the two run side
// by side and the search takes no longer.
std::chrono::milliseconds OnvifWindowForDelay(DelayTime delay);

// Sends each Probe twice (one per type, each with its own MessageID) and collects the answers for the
// window: repeated answers collapse into one responder per endpoint, an answer without XAddrs gets a
// Resolve, and answers to anything but our own messages are ignored. Blocks for the window.
std::vector<OnvifResponder> SearchOnvif(const OnvifSearchOptions& options, Log& log);

}  // namespace nodequest
