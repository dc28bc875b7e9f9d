#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nodequest {

// The adapter an answer came in on (network byte order).
struct ArrivalAdapter {
    std::uint32_t address = 0;
    std::uint32_t netmask = 0;
};

// The device service URL to use among the XAddrs a device advertises, which may list IPv6 link-local,
// 169.254.x.x, https and http addresses, or a wrong one (127.0.0.1, an address behind NAT): the first
// http address on the arrival adapter's subnet (a loopback one only when the answer itself came over
// loopback); when none is, the answer's source address with the port and path of the first http XAddr
// (an IPv4 one before an IPv6 one).
// "" when no XAddr is an http URL.
std::string ChooseXAddr(const std::vector<std::string>& xaddrs, std::uint32_t sourceAddress,
                        const ArrivalAdapter& adapter);

}  // namespace nodequest
