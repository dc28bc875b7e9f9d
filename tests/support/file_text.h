#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace nodequest::test {

// Every byte of a file, "" when it cannot be read: for checking what a test's run wrote.
inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace nodequest::test
