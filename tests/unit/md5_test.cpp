#include "common/md5.h"

#include <gtest/gtest.h>

#include <random>

#ifdef NODEQUEST_HAVE_OPENSSL
#include <openssl/evp.h>
#endif

namespace nodequest {
namespace {

#ifdef NODEQUEST_HAVE_OPENSSL
std::string referenceMd5Hex(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    char hex[3];
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(hex, sizeof(hex), "%02x", digest[i]);
        text += hex;
    }
    return text;
}

TEST(Md5, AgreesWithOpenSslOnRandomInputs) {
    std::mt19937 random(2026);
    for (int round = 0; round < 400; ++round) {
        std::string data(random() % 2001, '\0');
        for (auto& byte : data) {
            byte = static_cast<char>(random());
        }
        ASSERT_EQ(Md5Hex(data), referenceMd5Hex(data)) << "length " << data.size();
    }
    // Every length around the padding boundaries.
    for (std::size_t length = 50; length < 140; ++length) {
        const std::string data(length, 'x');
        ASSERT_EQ(Md5Hex(data), referenceMd5Hex(data)) << "length " << length;
    }
}
#endif

}  // namespace
}  // namespace nodequest
