#pragma once

#include <string>

#include "platform/log.h"
#include "platform/socket_handle.h"

namespace nodequest {

// Where discovery datagrams go and come back. The defaults are the protocol's; tests on loopback
// point the broadcast destination at a simulated device's address instead.
struct DiscoveryEndpoints {
    std::string broadcastAddress = "255.255.255.255";
    int devicePort = 6666;
    int toolPort = 6667;
};

// The receive socket of one adapter, bound so that it also gets the limited broadcasts devices may answer
// with (see BindToAdapter), with a large receive buffer so that a whole fleet answering at once is kept. Logs
// "WIN 7[%s]" and the failures; 0 on success, -1 on failure.
int OpenBoundReceiveSocket(int port, const std::string& adapterAddress, SocketHandle& socket, Log& log);

// Sends the text to the address and port; the byte count sent, or -1 (also for an unparsable address,
// 255.255.255.255 being the broadcast destination).
long SendDatagram(int socket, const std::string& destination, int port, const std::string& text);

// Sends the encoded text (without its NUL) to the destination's device port; logs the result line.
int SendDiscoveryPacket(int port, int socket, const std::string& destination, const std::string& text,
                        Log& log);

// A UDP socket bound to the adapter address, port 0, broadcast allowed. 0 or -1.
int OpenAdapterSendSocket(SocketHandle& socket, const std::string& adapterAddress, Log& log);

// The adapter's receive socket on the tool port (see OpenBoundReceiveSocket); logs
// "CreateRecvSocket[%s] SOCKET_ERROR" when it cannot be bound. 0 or -1.
int OpenAdapterReceiveSocket(SocketHandle& socket, const std::string& adapterAddress, int port, Log& log);

}  // namespace nodequest
