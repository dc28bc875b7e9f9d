#pragma once

#include <optional>

namespace nodequest::test {

// What the tests check of a socket that the platform layer has no call for, asked of the system itself.

// Whether programs this one starts would inherit the socket.
bool InheritedByChildren(int socket);

// Whether calls on the socket return at once instead of waiting; nullopt where the system cannot tell.
std::optional<bool> NonBlocking(int socket);

// The system's codes for a refused connection and for an address another socket holds.
extern const int kConnectionRefused;
extern const int kAddressInUse;

}  // namespace nodequest::test
