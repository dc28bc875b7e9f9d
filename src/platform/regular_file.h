#pragma once

#include <string>

namespace nodequest {

// Reads the whole regular file the UTF-8 path names, to its end even when it grows while it is read.
// False with `error` set ("<path>: <reason>") when it cannot be opened or read or is not a regular file.
// A copy rather than a mapping: what was read stays the same however the file changes on disk later.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace nodequest
