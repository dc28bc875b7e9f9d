#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/socket_handle.h"

namespace nodequest {

// The steps UDP sockets are built from. Addresses are in network byte order; a false, -1 or invalid
// result leaves the reason in LastSocketError.

// A blocking IPv4 UDP socket, not inherited by programs this one starts.
SocketHandle OpenDatagramSocket();

bool AllowAddressReuse(int socket);
bool AllowBroadcast(int socket);

// Binds to the address and port (0: any free port).
bool BindToAddress(int socket, std::uint32_t address, int port);

// Binds the receive socket of the adapter with this dotted address so that it also gets the limited
// broadcasts arriving there, which the system does not deliver to a socket bound to a unicast address.
bool BindToAdapter(int socket, const std::string& adapterAddress, int port);

// Asks for a receive buffer that keeps a whole fleet answering at once; a refusal is not an error.
void EnlargeReceiveBuffer(int socket);

// A non-blocking UDP socket bound to the adapter's address whose multicasts leave through that adapter
// with the hop limit `ttl`, and come back to this host when `loopBack` is set.
SocketHandle OpenMulticastSocket(std::uint32_t adapterAddress, int ttl, bool loopBack);

// Sends one datagram: the bytes sent, or -1.
long SendDatagramTo(int socket, std::uint32_t address, int port, std::string_view bytes);

// Where a received datagram came from.
struct DatagramSource {
    std::uint32_t address = 0;
    int port = 0;
};

// Receives one datagram, cut at the capacity, waiting for it when the socket blocks: its length, or -1.
// The sender is stored in `source` when one is given.
long ReceiveDatagram(int socket, char* buffer, std::size_t capacity, DatagramSource* source = nullptr);

}  // namespace nodequest
