#include "support/reference_digest.h"

#include <openssl/evp.h>

#include <cstdio>

namespace nodequest::testing_support {
namespace {

std::string hexDigest(const std::string& bytes, const EVP_MD* algorithm) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, algorithm, nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int index = 0; index < length; ++index) {
        std::snprintf(pair, sizeof(pair), "%02x", digest[index]);
        hex += pair;
    }
    return hex;
}

}  // namespace

std::string ReferenceMd5(const std::string& bytes) {
    return hexDigest(bytes, EVP_md5());
}

std::string ReferenceSha256(const std::string& bytes) {
    return hexDigest(bytes, EVP_sha256());
}

std::string ReferenceSha1(const std::string& bytes) {
    return hexDigest(bytes, EVP_sha1());
}

}  // namespace nodequest::testing_support
