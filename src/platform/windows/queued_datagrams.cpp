#include "platform/queued_datagrams.h"

#include <algorithm>

#include "platform/datagram_socket.h"
#include "platform/windows/socket_calls.h"

namespace nodequest {
namespace {

// Whether a datagram is queued, without waiting: the receive that follows then does not block either,
// whatever the socket's mode.
bool datagramQueued(int fd) {
    WSAPOLLFD entry{AsSocket(fd), POLLRDNORM, 0};
    return ::WSAPoll(&entry, 1, 0) > 0 && (entry.revents & POLLRDNORM) != 0;
}

}  // namespace

// Windows has no batch read (recvmmsg); the datagrams are taken one receive each.
struct QueuedDatagrams::SystemBatch {};

QueuedDatagrams::QueuedDatagrams(std::size_t slotBytes, int batch)
    : m_slotBytes(slotBytes), m_bytes(slotBytes * batch), m_lengths(batch), m_system(new SystemBatch) {}

QueuedDatagrams::~QueuedDatagrams() = default;

int QueuedDatagrams::read(int fd, int limit) {
    const int wanted = std::min(limit, static_cast<int>(m_lengths.size()));
    int received = 0;
    while (received < wanted && datagramQueued(fd)) {
        const long length = ReceiveDatagram(fd, slot(received), m_slotBytes);
        if (length < 0) {
            break;
        }
        m_lengths[received++] = static_cast<std::size_t>(length);
    }
    return received;
}

}  // namespace nodequest
