#include "platform/queued_datagrams.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace nodequest {

struct QueuedDatagrams::SystemBatch {
    std::vector<iovec> slots;
    std::vector<mmsghdr> headers;
};

QueuedDatagrams::QueuedDatagrams(std::size_t slotBytes, int batch)
    : m_slotBytes(slotBytes),
      m_bytes(slotBytes * batch),
      m_lengths(batch),
      m_system(new SystemBatch{std::vector<iovec>(batch), std::vector<mmsghdr>(batch)}) {
    for (int index = 0; index < batch; ++index) {
        m_system->slots[index] = {slot(index), slotBytes};
        m_system->headers[index] = {};
        m_system->headers[index].msg_hdr.msg_iov = &m_system->slots[index];
        m_system->headers[index].msg_hdr.msg_iovlen = 1;
    }
}

QueuedDatagrams::~QueuedDatagrams() = default;

int QueuedDatagrams::read(int fd, int limit) {
    const int wanted = std::min(limit, static_cast<int>(m_lengths.size()));
    if (wanted <= 0) {
        return 0;
    }
    int received = 0;
    do {
        received =
            ::recvmmsg(fd, m_system->headers.data(), static_cast<unsigned>(wanted), MSG_DONTWAIT, nullptr);
    } while (received < 0 && errno == EINTR);
    for (int index = 0; index < received; ++index) {
        m_lengths[index] = m_system->headers[index].msg_len;
    }
    return std::max(received, 0);
}

}  // namespace nodequest
