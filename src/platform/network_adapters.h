#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nodequest {

// Adapter type codes the adapter log names (the platform's interface types are mapped onto them).
enum AdapterType : int {
    kAdapterOther = 1,
    kAdapterEthernet = 6,
    kAdapterTokenRing = 9,
    kAdapterFddi = 15,
    kAdapterPpp = 23,
    kAdapterLoopback = 24,
    kAdapterSlip = 28,
    kAdapterWireless = 71,
};

struct AdapterAddress {
    std::string ip;
    std::string mask;
};

// One network adapter as the platform describes it.
struct PlatformAdapter {
    std::string name;
    std::string description;
    int type = kAdapterOther;
    std::array<std::uint8_t, 6> mac{};
    bool dhcpEnabled = false;
    std::string dhcpServer;
    std::string gateway = "0.0.0.0";
    std::vector<AdapterAddress> addresses;  // at least one entry in a successful query
};

// Error codes of a failed query, as the adapter log names them.
enum AdapterQueryError : int {
    kAdapterQueryOk = 0,
    kAdapterQueryNotSupported = 50,
    kAdapterQueryBufferOverflow = 111,
    kAdapterQueryNoData = 232,
};

struct AdapterQuery {
    int error = kAdapterQueryOk;
    int infoLength = 0;  // bytes the platform's adapter list takes
    std::vector<PlatformAdapter> adapters;
};

// Reads the host's adapters that hold IPv4 addresses, loopback excluded, in interface order.
AdapterQuery QueryPlatformAdapters();

// Maps a Linux interface type (ARPHRD_*) onto the adapter type codes; `wireless` marks 802.11 links.
int AdapterTypeFromLinux(int arphrdType, bool wireless);

// The IPv4 default gateway of each interface named in a /proc/net/route text.
std::string GatewayFromRouteTable(const std::string& routeTable, const std::string& interfaceName);

}  // namespace nodequest
