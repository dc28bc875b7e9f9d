#include "discovery/single_adapter_search.h"

#include <cstring>
#include <vector>

#include "platform/queued_datagrams.h"

namespace nodequest {
namespace {

// Reply slots of both passes, filled in arrival order.
class ReplyStore {
  public:
    ReplyStore() : m_raw(2 * kRepliesPerPass * kReplySlotSize, 0) {}
    int size() const { return m_count; }
    // Keeps the first 512 bytes of the datagram; the rest of the slot stays zero, so a short answer
    // never carries the tail of a longer one received before it.
    void add(std::string_view datagram) {
        std::memcpy(&m_raw[m_count * kReplySlotSize], datagram.data(),
                    std::min(datagram.size(), kReplySlotSize));
        ++m_count;
    }
    std::string_view slot(int index) const {
        const char* start = &m_raw[index * kReplySlotSize];
        return std::string_view(start, strnlen(start, kReplySlotSize));
    }

  private:
    std::vector<char> m_raw;
    int m_count = 0;
};

void sendPass(int socket, const SingleAdapterTarget& target, const UdpSearchContext& context) {
    const int flag = target.relayAddress ? kFlagRelayedSearch : kFlagSearch;
    const std::string& destination =
        target.relayAddress ? *target.relayAddress : context.endpoints.broadcastAddress;
    std::string payload;
    if (BuildDiscoveryPacket(flag, nullptr, payload, context.family, context.log) == 0) {
        SendDiscoveryPacket(context.endpoints.devicePort, socket, destination, payload, context.log);
    }
}

// Stores every answer already queued, so that a fleet answering at once still finds room in the kernel
// buffer, but none beyond the pass's 4000: those stay queued for the next pass. True when the pass has
// its 4000.
bool storeQueued(int socket, QueuedDatagrams& queued, ReplyStore& store, int& passCount) {
    while (const int read = queued.read(socket, kRepliesPerPass - passCount)) {
        for (int index = 0; index < read; ++index) {
            if (!queued.datagram(index).empty()) {
                store.add(queued.datagram(index));
                ++passCount;
            }
        }
    }
    return passCount == kRepliesPerPass;
}

// One pass: waits for answers until a wait elapses or the pass has 4000; true when the store filled.
bool receivePass(int socket, const SearchWaits& waits, ReplyStore& store, int& passCount) {
    QueuedDatagrams queued(kReplySlotSize);
    auto wait = waits.firstWait;
    while (WaitReadable(socket, wait)) {
        if (storeQueued(socket, queued, store, passCount)) {
            return true;
        }
        wait = waits.laterWait;
    }
    return false;
}

}  // namespace

SingleAdapterResult RunSingleAdapterSearch(const SingleAdapterTarget& target, UdpSearchContext& context) {
    context.log.append("One NetCard\n");
    SingleAdapterResult result;
    SocketHandle socket;
    if (OpenBoundReceiveSocket(context.endpoints.toolPort, target.adapterAddress, socket, context.log) != 0) {
        context.log.printf("DM_CreateUDPBroadcastSocket(%d) failed!\n", context.endpoints.devicePort);
        return result;
    }
    result.socketOpened = true;
    ReplyStore store;
    sendPass(socket.fd(), target, context);
    receivePass(socket.fd(), context.waits, store, result.counts.first);
    sendPass(socket.fd(), target, context);
    result.storeFull = receivePass(socket.fd(), context.waits, store, result.counts.second);
    context.log.printf("UDP_recvCount[%d : %d]\n", result.counts.first, result.counts.second);
    char plain[kReplySlotSize];
    for (int index = 0; index < store.size(); ++index) {
        DecodeDiscoveryPayload(store.slot(index), plain, sizeof(plain), kReplySlotSize - 1);
        ParserPlainPkg(plain, kReplySlotSize - 1, context.table, context.log);
    }
    return result;
}

}  // namespace nodequest
