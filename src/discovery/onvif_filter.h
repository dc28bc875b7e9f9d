#pragma once

#include "discovery/probe_matches.h"

namespace nodequest {

// Windows hosts and printers answer WS-Discovery too. A responder is an ONVIF device when it declares a
// type of an ONVIF namespace (dn:NetworkVideoTransmitter, tds:Device, …) or an "onvif://" scope.
bool IsOnvifResponder(const DiscoveryMatch& match);

}  // namespace nodequest
