#include "platform/socket_wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace nodequest {

int WaitForSockets(std::span<SocketWait> entries, std::chrono::milliseconds limit) {
    std::vector<pollfd> waits;
    waits.reserve(entries.size());
    for (SocketWait& entry : entries) {
        waits.push_back({entry.socket, POLLIN, 0});
        entry.readable = false;
    }
    const int ready =
        ::poll(waits.data(), waits.size(), static_cast<int>(std::max<long long>(limit.count(), 0)));
    if (ready < 0) {
        return errno == EINTR ? 0 : -1;
    }
    for (std::size_t index = 0; index < entries.size(); ++index) {
        entries[index].readable = (waits[index].revents & POLLIN) != 0;
    }
    return ready;
}

}  // namespace nodequest
