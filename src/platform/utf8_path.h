#pragma once

#include <filesystem>
#include <string>

namespace nodequest {

// Our file names are UTF-8 text (command-line arguments, settings values, Qt strings). These turn them
// into paths and back without passing through the system's narrow code page, which is not UTF-8 everywhere.
std::filesystem::path PathFromUtf8(const std::string& text);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace nodequest
