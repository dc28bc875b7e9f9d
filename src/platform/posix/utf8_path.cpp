#include "platform/utf8_path.h"

namespace nodequest {

// File names here are plain bytes, and UTF-8 is what the locale and the file systems hold.
std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(text);
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return path.string();
}

}  // namespace nodequest
