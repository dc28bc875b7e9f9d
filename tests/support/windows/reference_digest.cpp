#include "support/reference_digest.h"

#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>

#include <cstdio>
#include <vector>

namespace nodequest::testing_support {
namespace {

std::string hexDigest(const std::string& bytes, LPCWSTR algorithmId) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (BCryptOpenAlgorithmProvider(&algorithm, algorithmId, nullptr, 0) != 0) {
        return {};
    }
    DWORD length = 0;
    DWORD written = 0;
    BCryptGetProperty(algorithm, BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&length), sizeof(length),
                      &written, 0);
    std::vector<unsigned char> digest(length);
    std::vector<unsigned char> input(bytes.begin(), bytes.end());
    BCryptHash(algorithm, nullptr, 0, input.data(), static_cast<ULONG>(input.size()), digest.data(), length);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    std::string hex;
    char pair[3];
    for (const unsigned char byte : digest) {
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        hex += pair;
    }
    return hex;
}

}  // namespace

std::string ReferenceMd5(const std::string& bytes) {
    return hexDigest(bytes, BCRYPT_MD5_ALGORITHM);
}

std::string ReferenceSha256(const std::string& bytes) {
    return hexDigest(bytes, BCRYPT_SHA256_ALGORITHM);
}

std::string ReferenceSha1(const std::string& bytes) {
    return hexDigest(bytes, BCRYPT_SHA1_ALGORITHM);
}

}  // namespace nodequest::testing_support
