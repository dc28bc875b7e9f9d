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

}  // namespace

long ReceiveSome(int connection, char* buffer, std::size_t capacity) {
    return ::recv(handle(connection), buffer, static_cast<int>(capacity), 0);
}

// Winsock has no per-call "don't wait": the socket is non-blocking for this one call.
long SendWithoutWaiting(int connection, const char* data, std::size_t count) {
    setBlocking(connection, false);
    const long sent = ::send(handle(connection), data, static_cast<int>(count), 0);
    const bool full = sent < 0 && ::WSAGetLastError() == WSAEWOULDBLOCK;
    setBlocking(connection, true);
    return full ? SocketHandle::kWouldBlock : sent;
}

bool PeerHasGone(int connection) {
    char dropped[4096];
    setBlocking(connection, false);
    const int received = ::recv(handle(connection), dropped, sizeof(dropped), 0);
    const bool nothingYet = received == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK;
    setBlocking(connection, true);
    return received == 0 || (received == SOCKET_ERROR && !nothingYet);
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
