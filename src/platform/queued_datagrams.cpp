#include "platform/queued_datagrams.h"

#include <algorithm>
#include <cerrno>

namespace nodequest {

QueuedDatagrams::QueuedDatagrams(std::size_t slotBytes, int batch)
    : m_slotBytes(slotBytes), m_bytes(slotBytes * batch), m_slots(batch), m_headers(batch) {
    for (int index = 0; index < batch; ++index) {
        m_slots[index] = {&m_bytes[index * slotBytes], slotBytes};
        m_headers[index] = {};
        m_headers[index].msg_hdr.msg_iov = &m_slots[index];
        m_headers[index].msg_hdr.msg_iovlen = 1;
    }
}

int QueuedDatagrams::read(int fd, int limit) {
    const int wanted = std::min(limit, static_cast<int>(m_headers.size()));
    if (wanted <= 0) {
        return 0;
    }
    int received = 0;
    do {
        received = ::recvmmsg(fd, m_headers.data(), static_cast<unsigned>(wanted), MSG_DONTWAIT, nullptr);
    } while (received < 0 && errno == EINTR);
    return std::max(received, 0);
}

std::string_view QueuedDatagrams::datagram(int index) const {
    return std::string_view(&m_bytes[index * m_slotBytes], m_headers[index].msg_len);
}

}  // namespace nodequest
