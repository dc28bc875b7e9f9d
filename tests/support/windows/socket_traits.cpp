#include "support/socket_traits.h"

#include <winsock2.h>

namespace nodequest::test {

const int kConnectionRefused = WSAECONNREFUSED;
const int kAddressInUse = WSAEADDRINUSE;

bool InheritedByChildren(int socket) {
    DWORD flags = 0;
    return ::GetHandleInformation(reinterpret_cast<HANDLE>(static_cast<SOCKET>(socket)), &flags) &&
           (flags & HANDLE_FLAG_INHERIT) != 0;
}

// Winsock sets a socket's blocking mode but has no call that reads it back.
std::optional<bool> NonBlocking(int) {
    return std::nullopt;
}

}  // namespace nodequest::test
