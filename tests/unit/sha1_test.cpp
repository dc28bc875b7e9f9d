#include "common/sha1.h"

#include <gtest/gtest.h>

#include <random>

#include "support/reference_digest.h"

namespace nodequest {
namespace {

TEST(Sha1, AgreesWithTheSystemsSha1AroundEveryPaddingBoundary) {
    std::mt19937 random(2026);
    for (std::size_t length = 0; length < 200; ++length) {
        std::string data(length, '\0');
        for (auto& byte : data) {
            byte = static_cast<char>(random());
        }
        ASSERT_EQ(Sha1Hex(data), testing_support::ReferenceSha1(data)) << "length " << length;
    }
}

TEST(Sha1, MatchesThePublishedExample) {
    EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

}  // namespace
}  // namespace nodequest
