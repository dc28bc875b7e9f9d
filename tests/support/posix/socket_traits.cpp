#include "support/socket_traits.h"

#include <fcntl.h>

#include <cerrno>

namespace nodequest::test {

const int kConnectionRefused = ECONNREFUSED;
const int kAddressInUse = EADDRINUSE;

bool InheritedByChildren(int socket) {
    return (::fcntl(socket, F_GETFD) & FD_CLOEXEC) == 0;
}

std::optional<bool> NonBlocking(int socket) {
    return (::fcntl(socket, F_GETFL) & O_NONBLOCK) != 0;
}

}  // namespace nodequest::test
