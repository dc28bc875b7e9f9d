#include "common/sha256.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/reference_digest.h"

namespace nodequest {
namespace {

std::string sha256Hex(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finishHex();
}

TEST(Sha256, PublishedExamples) {
    struct Case {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sha256Hex(c.input), c.digest) << "input of " << c.input.size() << " bytes";
    }
}

// Uploads arrive in pieces of any size: the digest must not depend on where they were cut.
TEST(Sha256, PiecesAndLengthsAgreeWithTheSystemsDigest) {
    std::mt19937 random(2026);
    for (std::size_t length = 0; length < 300; length += 1 + random() % 7) {
        std::string bytes(length, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        Sha256 pieces;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t take = std::min<std::size_t>(1 + random() % 70, bytes.size() - at);
            pieces.update(std::string_view(bytes).substr(at, take));
            at += take;
        }
        const std::string expected = testing_support::ReferenceSha256(bytes);
        ASSERT_EQ(pieces.finishHex(), expected) << "length " << length;
        ASSERT_EQ(sha256Hex(bytes), expected) << "length " << length;
    }
}

}  // namespace
}  // namespace nodequest
