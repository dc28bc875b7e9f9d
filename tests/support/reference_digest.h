#pragma once

#include <string>

namespace nodequest::testing_support {

// Digests computed by the system's own cryptography (OpenSSL on Linux, CNG on Windows), independent of the
// tool's implementations, as lowercase hex.
std::string ReferenceMd5(const std::string& bytes);
std::string ReferenceSha256(const std::string& bytes);
std::string ReferenceSha1(const std::string& bytes);

}  // namespace nodequest::testing_support
