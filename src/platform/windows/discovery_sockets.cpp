#include "platform/discovery_sockets.h"

#include "platform/datagram_socket.h"
#include "platform/ipv4.h"
#include "platform/windows/socket_calls.h"

namespace nodequest {

long SendDatagram(int socket, const std::string& destination, int port, const std::string& text) {
    const auto address = ParseDottedAddress(destination);
    if (!address && destination != kLimitedBroadcastText) {
        ::WSASetLastError(WSAEDESTADDRREQ);  // for the LastSocketError of the failure's log line
        return -1;
    }
    return SendDatagramTo(socket, address.value_or(kLimitedBroadcast), port, text);
}

}  // namespace nodequest
