#include "platform/network_adapters.h"

#include <sstream>

#include "platform/ipv4.h"

namespace nodequest {
namespace {

// The interface types of Linux's <net/if_arp.h> (ARPHRD_*), which the kernel reports in
// /sys/class/net/<if>/type; spelt out so that the mapping builds and is tested everywhere.
enum LinuxInterfaceType : int {
    kLinuxEthernet = 1,
    kLinuxIeee802 = 6,
    kLinuxSlip = 256,
    kLinuxCompressedSlip = 257,
    kLinuxSlip6 = 258,
    kLinuxCompressedSlip6 = 259,
    kLinuxPpp = 512,
    kLinuxLoopback = 772,
    kLinuxFddi = 774,
    kLinuxTokenRing = 800,
    kLinuxWireless = 801,
};

}  // namespace

int AdapterTypeFromLinux(int arphrdType, bool wireless) {
    switch (arphrdType) {
        case kLinuxEthernet:
            return wireless ? kAdapterWireless : kAdapterEthernet;
        case kLinuxWireless:
            return kAdapterWireless;
        case kLinuxLoopback:
            return kAdapterLoopback;
        case kLinuxPpp:
            return kAdapterPpp;
        case kLinuxSlip:
        case kLinuxCompressedSlip:
        case kLinuxSlip6:
        case kLinuxCompressedSlip6:
            return kAdapterSlip;
        case kLinuxFddi:
            return kAdapterFddi;
        case kLinuxIeee802:
        case kLinuxTokenRing:
            return kAdapterTokenRing;
        default:
            return kAdapterOther;
    }
}

std::string GatewayFromRouteTable(const std::string& routeTable, const std::string& interfaceName) {
    std::istringstream lines(routeTable);
    std::string line;
    std::getline(lines, line);  // column titles
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        unsigned long destination = 1, gateway = 0, flags = 0;
        fields >> name >> std::hex >> destination >> gateway >> flags;
        constexpr unsigned long kRouteGateway = 0x2;
        if (fields && name == interfaceName && destination == 0 && (flags & kRouteGateway) != 0) {
            return DottedAddressText(
                static_cast<std::uint32_t>(gateway));  // the table holds network byte order
        }
    }
    return "0.0.0.0";
}

}  // namespace nodequest
