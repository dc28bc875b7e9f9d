#pragma once

#include <vector>

#include "discovery/device_record.h"
#include "platform/network_adapters.h"
#include "ui/search_problem.h"

namespace nodequest {

// The problems found devices show among themselves and against this computer's own addresses: two
// devices on one address, a device on an address of this computer, one MAC at two addresses, two devices
// sharing a MAC, a gateway outside the device's subnet, a netmask that is not contiguous and, for devices
// found by broadcast, an address outside every subnet of this computer's adapters. Rows without an IPv4
// address (UPnP rows without one, blank rows) are passed over.
SearchProblems FindDeviceProblems(const std::vector<tComUnitInfo>& devices,
                                  const std::vector<AdapterAddress>& hostAddresses, bool foundByBroadcast);

// Every IPv4 address of the adapters the platform listed, with its netmask.
std::vector<AdapterAddress> HostAddresses(const AdapterQuery& query);

}  // namespace nodequest
