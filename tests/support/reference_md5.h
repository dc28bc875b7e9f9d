#pragma once

#ifdef NODEQUEST_HAVE_OPENSSL
#include <openssl/evp.h>

#include <cstdio>
#include <string>

namespace nodequest::testing_support {

// MD5 hex computed by OpenSSL, independent of the tool's own implementation.
inline std::string ReferenceMd5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int index = 0; index < length; ++index) {
        std::snprintf(pair, sizeof(pair), "%02x", digest[index]);
        hex += pair;
    }
    return hex;
}

}  // namespace nodequest::testing_support
#endif
