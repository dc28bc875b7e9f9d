#pragma once

#include <chrono>
#include <span>

namespace nodequest {

// One socket a wait watches, and whether it has something to read when the wait ends.
struct SocketWait {
    int socket = -1;
    bool readable = false;
};

// Waits until at least one of the sockets has something to read or the limit passes, and marks which.
// How many sockets the system reported (a broken one counts, unmarked: its next call tells); 0 when the limit
// passed or a signal cut the wait short (nothing is marked then), -1 when the wait itself failed
// (LastSocketError tells why).
int WaitForSockets(std::span<SocketWait> entries, std::chrono::milliseconds limit);

}  // namespace nodequest
