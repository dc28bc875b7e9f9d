#pragma once

#include <string>

#include "support/file_text.h"

namespace nodequest {

// The whole text of a file under tests/assets/.
inline std::string ReadAsset(const std::string& relativePath) {
    return test::FileText(std::string(NODEQUEST_TEST_ASSETS) + "/" + relativePath);
}

}  // namespace nodequest
