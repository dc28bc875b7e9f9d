#include "platform/utf8_path.h"

namespace nodequest {

// A narrow string would be read in the ANSI code page here; a u8string is always read as UTF-8.
std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace nodequest
