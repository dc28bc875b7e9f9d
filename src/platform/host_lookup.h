#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nodequest {

// The first IPv4 address of a host name or dotted address, in network byte order; nullopt when the
// name does not resolve.
std::optional<std::uint32_t> ResolveIpv4Host(const std::string& host);

}  // namespace nodequest
