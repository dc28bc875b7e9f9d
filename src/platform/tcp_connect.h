#pragma once

#include <chrono>
#include <cstdint>

#include "platform/socket_handle.h"

namespace nodequest {

enum class TcpConnectStatus { kConnected, kSocketFailed, kConnectFailed };

// Opens a TCP connection to the address (network byte order) within the limit. Receives on the
// returned socket time out after the same limit, so a peer that stalls cannot hold a caller forever.
TcpConnectStatus ConnectTcp(std::uint32_t address, int port, std::chrono::milliseconds limit,
                            SocketHandle& socket);

}  // namespace nodequest
