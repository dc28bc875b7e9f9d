#include "platform/host_lookup.h"

#include "platform/windows/socket_calls.h"
#include "platform/windows/wide_text.h"

namespace nodequest {

// The wide lookup, so that an internationalised host name reaches the resolver as typed.
std::optional<std::uint32_t> ResolveIpv4Host(const std::string& host) {
    EnsureWinsock();
    ADDRINFOW hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW* found = nullptr;
    if (::GetAddrInfoW(WideFromUtf8(host).c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::FreeAddrInfoW(found);
    return address;
}

}  // namespace nodequest
