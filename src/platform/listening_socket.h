#pragma once

#include <cstdint>

#include "platform/socket_handle.h"

namespace nodequest {

// The system's numbers for the two socket types BindSocket makes.
extern const int kStreamSocket;
extern const int kDatagramSocket;

// A socket of the type (kStreamSocket or kDatagramSocket) bound to the address (network byte order) and port
// (0: any free one), its address reusable at once and not inherited by programs this one starts.
// Invalid, with LastSocketErrorCode telling why, when a step fails.
SocketHandle BindSocket(int type, std::uint32_t address, int port);

// Starts listening on a bound stream socket; false (LastSocketErrorCode tells why) when the system refuses.
// The listener never blocks: a connection the readiness wait announced may be gone by the accept (Windows
// drops one that was reset in the queue), and an accept that waited for the next would hang its server.
bool StartListening(const SocketHandle& socket, int backlog);

// The port the socket is bound to; 0 when it cannot be read.
int LocalPort(const SocketHandle& socket);

// The next connection waiting on the listening socket, blocking and not inherited; invalid at once when none
// is waiting.
SocketHandle AcceptConnection(int listener);

}  // namespace nodequest
