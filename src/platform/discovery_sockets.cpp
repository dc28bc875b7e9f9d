#include "platform/discovery_sockets.h"

#include "platform/datagram_socket.h"
#include "platform/ipv4.h"

namespace nodequest {
namespace {

// A UDP socket with SO_REUSEADDR and SO_BROADCAST on, logging the failing step.
SocketHandle openBroadcastSocket(Log& log) {
    SocketHandle socket = OpenDatagramSocket();
    if (!socket.valid()) {
        log.printf("socket() error : %s\n", LastSocketError().c_str());
    } else if (!AllowAddressReuse(socket.fd())) {
        log.printf("setsockopt(SO_REUSEADDR) error : %s\n", LastSocketError().c_str());
        socket.close();
    } else if (!AllowBroadcast(socket.fd())) {
        log.printf("setsockopt(SO_BROADCAST) error : %s\n", LastSocketError().c_str());
        socket.close();
    }
    return socket;
}

}  // namespace

int OpenBoundReceiveSocket(int port, const std::string& adapterAddress, SocketHandle& socket, Log& log) {
    log.printf("WIN 7[%s]\n", adapterAddress.c_str());
    socket = openBroadcastSocket(log);
    if (!socket.valid()) {
        return -1;
    }
    if (!BindToAdapter(socket.fd(), adapterAddress, port)) {
        log.printf("bind() error : %s\n", LastSocketError().c_str());
        socket.close();
        return -1;
    }
    EnlargeReceiveBuffer(socket.fd());
    return 0;
}

int SendDiscoveryPacket(int port, int socket, const std::string& destination, const std::string& text,
                        Log& log) {
    const long sent = SendDatagram(socket, destination, port, text);
    const int result = sent < 0 ? -1 : 0;
    log.printf("(result, len, pBuf) = (%d, %d, %s)\n", result, static_cast<int>(sent), text.c_str());
    if (result != 0) {
        log.printf("DM_SendUDP sendto() error : %s len=%d\n", LastSocketError().c_str(),
                   static_cast<int>(sent));
    }
    return result;
}

int OpenAdapterSendSocket(SocketHandle& socket, const std::string& adapterAddress, Log& log) {
    socket = openBroadcastSocket(log);
    const auto address = ParseDottedAddress(adapterAddress);
    if (!socket.valid() || !address) {
        socket.close();
        return -1;
    }
    if (!BindToAddress(socket.fd(), *address, 0)) {
        log.printf("bind() error : %s\n", LastSocketError().c_str());
        socket.close();
        return -1;
    }
    return 0;
}

int OpenAdapterReceiveSocket(SocketHandle& socket, const std::string& adapterAddress, int port, Log& log) {
    socket = openBroadcastSocket(log);
    if (!socket.valid()) {
        return -1;
    }
    if (!BindToAdapter(socket.fd(), adapterAddress, port)) {
        log.printf("CreateRecvSocket[%s] SOCKET_ERROR\n", adapterAddress.c_str());
        socket.close();
        return -1;
    }
    EnlargeReceiveBuffer(socket.fd());
    return 0;
}

}  // namespace nodequest
