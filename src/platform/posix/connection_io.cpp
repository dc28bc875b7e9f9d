#include "platform/connection_io.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/socket_handle.h"

namespace nodequest {

long ReceiveSome(int connection, char* buffer, std::size_t capacity) {
    long received;
    do {
        received = static_cast<long>(::recv(connection, buffer, capacity, 0));
    } while (received < 0 && errno == EINTR);
    return received;
}

long SendWithoutWaiting(int connection, const char* data, std::size_t count) {
    long sent;
    do {
        sent = static_cast<long>(::send(connection, data, count, MSG_NOSIGNAL | MSG_DONTWAIT));
    } while (sent < 0 && errno == EINTR);
    return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? SocketHandle::kWouldBlock : sent;
}

bool PeerHasGone(int connection) {
    char dropped[4096];
    long received;
    do {
        received = static_cast<long>(::recv(connection, dropped, sizeof(dropped), MSG_DONTWAIT));
    } while (received < 0 && errno == EINTR);
    return received == 0 || (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

bool WaitWritable(int connection, std::chrono::milliseconds limit) {
    pollfd entry{connection, POLLOUT, 0};
    return ::poll(&entry, 1, static_cast<int>(limit.count())) > 0;
}

void LimitSendWait(int connection, std::chrono::milliseconds limit) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
    const timeval wait{static_cast<time_t>(seconds.count()),
                       static_cast<suseconds_t>(std::chrono::microseconds(limit - seconds).count())};
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof(wait));
}

void EndSending(int connection) {
    ::shutdown(connection, SHUT_WR);
}

void ResetOnClose(int connection) {
    const linger abort{1, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
}

}  // namespace nodequest
