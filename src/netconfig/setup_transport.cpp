#include "netconfig/setup_transport.h"

#include <vector>

#include "discovery/multi_adapter_search.h"
#include "discovery/packet_codec.h"
#include "platform/datagram_socket.h"
#include "platform/socket_wait.h"

namespace nodequest {

SetupRoute SetupRouteOf(const SearchRequest& request) {
    SetupRoute route;
    route.adapters = request.adapters;
    route.multiAdapter = request.adapters.selectsAllAdapters(request.adapterIndex);
    route.adapterText = request.adapterText;
    route.endpoints = request.endpoints;
    if (request.relaySelected) {
        route.relayAddress = request.relayAddress;
    }
    return route;
}
namespace {

// Receives one datagram and hands it on; the length received, or -1.
long receiveOne(int fd, std::vector<char>& buffer,
                const std::function<void(const char*, std::size_t)>& onReply) {
    const long length = ReceiveDatagram(fd, buffer.data(), buffer.size());
    if (length > 0) {
        onReply(buffer.data(), static_cast<std::size_t>(length));
    }
    return length;
}

}  // namespace

bool UdpSetupTransport::exchange(const std::string& payload, bool awaitReplies,
                                 const std::function<void(const char*, std::size_t)>& onReply) {
    return m_route.multiAdapter ? exchangeOnAllAdapters(payload, onReply)
                                : exchangeOnOneAdapter(payload, awaitReplies, onReply);
}

bool UdpSetupTransport::exchangeOnAllAdapters(const std::string& payload,
                                              const std::function<void(const char*, std::size_t)>& onReply) {
    const int count = m_route.adapters.count();
    std::vector<SocketHandle> send(count), receive(count);
    std::vector<SocketWait> waits;
    for (int index = 0; index < count; ++index) {
        OpenAdapterSendSocket(send[index], m_route.adapters.entry(index), m_log);
        if (OpenAdapterReceiveSocket(receive[index], m_route.adapters.entry(index),
                                     m_route.endpoints.toolPort, m_log) != 0) {
            return false;  // an adapter that cannot listen: nothing is sent
        }
        waits.push_back({receive[index].fd()});
    }
    if (SendOnAdapters(send, payload, true, m_route.endpoints) != 0) {
        return false;
    }
    std::vector<char> buffer(kPacketBufferSize);
    const auto end = std::chrono::steady_clock::now() + m_route.waits.collection;
    int replies = 0;
    while (std::chrono::steady_clock::now() < end && replies < kSetupReplyLimit) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (WaitForSockets(waits, std::min(left, m_route.waits.eventWait)) <= 0) {
            continue;
        }
        for (const auto& entry : waits) {
            if (entry.readable && receiveOne(entry.socket, buffer, onReply) > 0) {
                ++replies;
            }
        }
    }
    return true;
}

bool UdpSetupTransport::exchangeOnOneAdapter(const std::string& payload, bool awaitReplies,
                                             const std::function<void(const char*, std::size_t)>& onReply) {
    SocketHandle socket;
    if (OpenBoundReceiveSocket(m_route.endpoints.toolPort, m_route.adapterText, socket, m_log) != 0) {
        return false;
    }
    const std::string destination = m_route.relayAddress.value_or(m_route.endpoints.broadcastAddress);
    if (SendDiscoveryPacket(m_route.endpoints.devicePort, socket.fd(), destination, payload, m_log) != 0) {
        return false;
    }
    if (!awaitReplies) {
        return true;
    }
    std::vector<char> buffer(kPacketBufferSize);
    for (int replies = 0; replies < kSetupReplyLimit; ++replies) {
        const bool ready = WaitReadable(socket.fd(), m_route.waits.silence);
        m_log.printf("select DevNum_len - [%d]", ready ? 1 : 0);
        if (!ready) {
            break;
        }
        m_log.printf("recvfrom DevNum_len - [%d]",
                     static_cast<int>(receiveOne(socket.fd(), buffer, onReply)));
    }
    return true;
}

}  // namespace nodequest
