#include "platform/connection_io.h"

#include <winsock2.h>

#include "platform/socket_handle.h"

namespace nodequest {
namespace {

SOCKET handle(int connection) {
    return static_cast<SOCKET>(connection);
}

void setBlocking(int connection, bool blocking) {
    u_long nonBlocking = blocking ? 0 : 1;
    ::ioctlsocket(handle(connection), FIONBIO, &nonBlocking);
}

// Winsock has no per-call "don't wait": the socket is non-blocking for the one call. The call's result, or
// SocketHandle::kWouldBlock when it would have had to wait.
template <typename Call>
long withoutWaiting(int connection, Call call) {
    setBlocking(connection, false);
    const int result = call();
    const bool wouldWait = result == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK;
    setBlocking(connection, true);
    return wouldWait ? SocketHandle::kWouldBlock : result;
}

}  // namespace

long ReceiveSome(int connection, char* buffer, std::size_t capacity) {
    return ::recv(handle(connection), buffer, static_cast<int>(capacity), 0);
}

long SendWithoutWaiting(int connection, const char* data, std::size_t count) {
    return withoutWaiting(connection,
                          [&] { return ::send(handle(connection), data, static_cast<int>(count), 0); });
}

bool PeerHasGone(int connection) {
    char dropped[4096];
    const long received =
        withoutWaiting(connection, [&] { return ::recv(handle(connection), dropped, sizeof(dropped), 0); });
    return received == 0 || received == -1;
}

bool WaitWritable(int connection, std::chrono::milliseconds limit) {
    WSAPOLLFD entry{handle(connection), POLLWRNORM, 0};
    return ::WSAPoll(&entry, 1, static_cast<INT>(limit.count())) > 0;
}

void LimitSendWait(int connection, std::chrono::milliseconds limit) {
    const DWORD milliseconds = static_cast<DWORD>(limit.count());
    ::setsockopt(handle(connection), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&milliseconds),
                 sizeof(milliseconds));
}

void EndSending(int connection) {
    ::shutdown(handle(connection), SD_SEND);
}

void ResetOnClose(int connection) {
    const linger abort{1, 0};
    ::setsockopt(handle(connection), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
                 sizeof(abort));
}

}  // namespace nodequest
