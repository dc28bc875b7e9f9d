#include "platform/discovery_sockets.h"

#include <cerrno>

#include "platform/datagram_socket.h"
#include "platform/ipv4.h"

namespace nodequest {

long SendDatagram(int socket, const std::string& destination, int port, const std::string& text) {
    const auto address = ParseDottedAddress(destination);
    if (!address && destination != kLimitedBroadcastText) {
        errno = EDESTADDRREQ;  // for the LastSocketError of the failure's log line
        return -1;
    }
    return SendDatagramTo(socket, address.value_or(kLimitedBroadcast), port, text);
}

}  // namespace nodequest
