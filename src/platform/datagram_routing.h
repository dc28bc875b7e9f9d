#pragma once

#include <cstdint>
#include <string_view>

namespace nodequest {

// Where datagrams leave from and which group datagrams arrive, beyond the plain UDP steps of
// datagram_socket.h. Addresses are in network byte order.

// Sends one datagram as if from `source`, a local address other than the one the socket is bound to; the
// system picks the source when it cannot use that one. The bytes sent, or -1.
long SendDatagramFrom(int socket, std::uint32_t source, std::uint32_t address, int port,
                      std::string_view bytes);

// Asks for a send buffer that holds the answers of a whole fleet sent at once, beyond the system's usual
// limit where the process may; a refusal is not an error.
void EnlargeSendBuffer(int socket);

// Joins the multicast group on the adapter with the address; false (LastSocketError tells why) when the
// system refuses.
bool JoinMulticastGroup(int socket, std::uint32_t group, std::uint32_t adapterAddress);

}  // namespace nodequest
