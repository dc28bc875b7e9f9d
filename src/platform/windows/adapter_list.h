#pragma once

// The Windows adapter list turned into the platform's adapter table, apart from the query so that a
// test can hand it a list it built itself.

#include <winsock2.h>

#include <iphlpapi.h>

#include <string>
#include <vector>

#include "platform/network_adapters.h"

namespace nodequest {

// The adapters of a GetAdaptersAddresses list that are up and hold IPv4 addresses, loopback left out, in
// list order.
std::vector<PlatformAdapter> AdaptersFromList(const IP_ADAPTER_ADDRESSES* first);

// Maps an interface type (IF_TYPE_*) onto the adapter type codes.
int AdapterTypeFromWindows(unsigned long interfaceType);

// The dotted IPv4 netmask of a prefix length; lengths past 32 count as 32.
std::string NetmaskFromPrefixLength(unsigned prefixLength);

// Maps a GetAdaptersAddresses result onto the query's error codes; codes without a name pass unchanged.
int AdapterQueryErrorFromWindows(unsigned long code);

}  // namespace nodequest
