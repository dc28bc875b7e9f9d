#include "common/md5.h"

#include <gtest/gtest.h>

#include <random>

#include "support/reference_digest.h"

namespace nodequest {
namespace {

TEST(Md5, AgreesWithTheSystemsMd5OnRandomInputs) {
    std::mt19937 random(2026);
    for (int round = 0; round < 400; ++round) {
        std::string data(random() % 2001, '\0');
        for (auto& byte : data) {
            byte = static_cast<char>(random());
        }
        ASSERT_EQ(Md5Hex(data), testing_support::ReferenceMd5(data)) << "length " << data.size();
    }
    // Every length around the padding boundaries.
    for (std::size_t length = 50; length < 140; ++length) {
        const std::string data(length, 'x');
        ASSERT_EQ(Md5Hex(data), testing_support::ReferenceMd5(data)) << "length " << length;
    }
}

}  // namespace
}  // namespace nodequest
