#include "platform/socket_wait.h"

#include <algorithm>
#include <vector>

#include "platform/windows/socket_calls.h"

namespace nodequest {

// WSAPoll is sound for readability; its known fault (no report of a refused connection) touches only
// connects, which wait elsewhere.
int WaitForSockets(std::span<SocketWait> entries, std::chrono::milliseconds limit) {
    std::vector<WSAPOLLFD> waits;
    waits.reserve(entries.size());
    for (SocketWait& entry : entries) {
        waits.push_back({AsSocket(entry.socket), POLLRDNORM, 0});
        entry.readable = false;
    }
    const int ready = ::WSAPoll(waits.data(), static_cast<ULONG>(waits.size()),
                                static_cast<INT>(std::max<long long>(limit.count(), 0)));
    if (ready < 0) {
        return -1;
    }
    for (std::size_t index = 0; index < entries.size(); ++index) {
        entries[index].readable = (waits[index].revents & POLLRDNORM) != 0;
    }
    return ready;
}

}  // namespace nodequest
