#pragma once

#include <cstdint>

#include "platform/socket_handle.h"

namespace nodequest {

// A socket of the type (SOCK_STREAM or SOCK_DGRAM) bound to the address (network byte order) and port
// (0: any free one), its address reusable at once and not inherited by programs this one starts.
// Invalid, with errno telling why, when a step fails.
SocketHandle BindSocket(int type, std::uint32_t address, int port);

// Starts listening on a bound stream socket; false (errno tells why) when the system refuses.
bool StartListening(const SocketHandle& socket, int backlog);

// The port the socket is bound to; 0 when it cannot be read.
int LocalPort(const SocketHandle& socket);

// The next connection waiting on the listening socket, blocking and not inherited; invalid when none.
SocketHandle AcceptConnection(int listener);

}  // namespace nodequest
