#pragma once

#include <string>

namespace nodequest {

// Opens the address in the user's web browser without waiting for it; the browser inherits none of
// this program's sockets or files. False when no browser could be started.
bool OpenWebPage(const std::string& address);

}  // namespace nodequest
