#include "discovery/multi_adapter_search.h"

#include <cstring>

#include "platform/queued_datagrams.h"
#include "platform/socket_wait.h"

namespace nodequest {
namespace {

struct AdapterSockets {
    std::vector<SocketHandle> send;
    std::vector<SocketHandle> receive;
};

// Opens every send socket, then every receive socket; false when a receive socket cannot be waited on.
bool openSockets(const AdapterTable& adapters, const UdpSearchContext& context, AdapterSockets& sockets) {
    sockets.send.resize(adapters.count());
    sockets.receive.resize(adapters.count());
    for (int index = 0; index < adapters.count(); ++index) {
        OpenAdapterSendSocket(sockets.send[index], adapters.entry(index), context.log);
    }
    bool registered = true;
    for (int index = 0; index < adapters.count(); ++index) {
        OpenAdapterReceiveSocket(sockets.receive[index], adapters.entry(index), context.endpoints.toolPort,
                                 context.log);
        registered = registered && sockets.receive[index].valid();
    }
    return registered;
}

void sendSearch(const AdapterSockets& sockets, const UdpSearchContext& context) {
    std::string payload;
    if (BuildDiscoveryPacket(kFlagSearch, nullptr, payload, context.family, context.log) == 0) {
        SendOnAdapters(sockets.send, payload, true, context.endpoints);
    }
}

// The answers collected so far, held to the limits of kMultiReplyLimit and kMultiReplyBytes.
struct Replies {
    std::vector<std::string> texts;
    std::size_t bytes = 0;

    int room() const { return static_cast<int>(kMultiReplyLimit - texts.size()); }
    bool full() const { return texts.size() >= kMultiReplyLimit || bytes >= kMultiReplyBytes; }
};

// Reads every datagram already queued on the socket, so that a fleet answering at once still finds room
// in the kernel buffer; each datagram's text up to its first NUL becomes a reply, counted for the adapter.
void collectQueued(int fd, QueuedDatagrams& queued, bool resent, Replies& replies, PassCounts& counts,
                   int& adapterAnswers) {
    while (!replies.full()) {
        const int read = queued.read(fd, replies.room());
        if (read == 0) {
            return;
        }
        for (int index = 0; index < read && !replies.full(); ++index) {
            const std::string_view datagram = queued.datagram(index);
            if (!datagram.empty()) {
                replies.texts.emplace_back(datagram.data(), strnlen(datagram.data(), datagram.size()));
                replies.bytes += replies.texts.back().size();
                ++(resent ? counts.second : counts.first);
                ++adapterAnswers;
            }
        }
    }
}

// Reads what is queued on every adapter whose socket became readable; false once the replies reach their
// limits.
bool collect(const std::vector<SocketWait>& waits, QueuedDatagrams& queued, bool resent, Replies& replies,
             MultiAdapterResult& result) {
    for (std::size_t index = 0; index < waits.size(); ++index) {
        if (waits[index].readable) {
            collectQueued(waits[index].socket, queued, resent, replies, result.counts,
                          result.adapterAnswers[index]);
        }
    }
    return !replies.full();
}

std::vector<std::string> waitForAnswers(const AdapterSockets& sockets, UdpSearchContext& context,
                                        MultiAdapterResult& result) {
    std::vector<SocketWait> waits;
    for (const auto& socket : sockets.receive) {
        waits.push_back({socket.fd()});
    }
    Replies replies;
    QueuedDatagrams queued(kPacketBufferSize - 1);
    bool resent = false;
    int timeouts = 0;
    for (;;) {
        const int ready = WaitForSockets(waits, context.waits.eventWait);
        if (ready <= 0) {
            context.log.append(ready < 0 ? "WSA_WAIT_FAILED" : "WSA_WAIT_TIMEOUT");
            if (timeouts < context.waits.allowedTimeouts) {
                ++timeouts;
            } else if (!resent) {
                sendSearch(sockets, context);
                context.log.append("ReSend");
                resent = true;
                timeouts = 0;
                continue;
            } else {
                context.log.append("Break");
                break;
            }
        }
        if (!collect(waits, queued, resent, replies, result)) {
            context.log.append("Break");
            break;
        }
    }
    return std::move(replies.texts);
}

}  // namespace

int SendOnAdapters(const std::vector<SocketHandle>& sendSockets, const std::string& text, bool all,
                   const DiscoveryEndpoints& endpoints) {
    const std::size_t count = all ? sendSockets.size() : std::min<std::size_t>(1, sendSockets.size());
    int result = 0;
    for (std::size_t index = 0; index < count; ++index) {
        if (SendDatagram(sendSockets[index].fd(), endpoints.broadcastAddress, endpoints.devicePort, text) <
            0) {
            result = -1;
        }
    }
    return result;
}

MultiAdapterResult RunMultiAdapterSearch(const AdapterTable& adapters, UdpSearchContext& context) {
    context.log.printf("Multi NetCard[%d]\n", adapters.count());
    MultiAdapterResult result;
    AdapterSockets sockets;
    if (!openSockets(adapters, context, sockets)) {
        return result;
    }
    result.socketsOpened = true;
    result.adapterAnswers.assign(sockets.receive.size(), 0);
    sendSearch(sockets, context);
    const std::vector<std::string> replies = waitForAnswers(sockets, context, result);
    const PassCounts& counts = result.counts;
    context.log.printf("UDP_recvCount 1[%d] 2[%d]", counts.first, counts.second);
    std::vector<char> plain(kPacketBufferSize);
    for (const auto& reply : replies) {
        const std::size_t length = DecodeDiscoveryPayload(reply, plain.data(), plain.size());
        ParserPlainPkg(plain.data(), length, context.table, context.log);
    }
    context.log.printf("RecvData[%d]", static_cast<int>(replies.size()));
    return result;
}

}  // namespace nodequest
