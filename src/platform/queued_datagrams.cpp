#include "platform/queued_datagrams.h"

namespace nodequest {

std::string_view QueuedDatagrams::datagram(int index) const {
    return std::string_view(&m_bytes[static_cast<std::size_t>(index) * m_slotBytes], m_lengths[index]);
}

}  // namespace nodequest
