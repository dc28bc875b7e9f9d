#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace nodequest {

// The whole text of a file under tests/assets/.
inline std::string ReadAsset(const std::string& relativePath) {
    std::ifstream file(std::string(NODEQUEST_TEST_ASSETS) + "/" + relativePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace nodequest
