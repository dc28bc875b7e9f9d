/*
 * Tests GenerateStrongPassword. It draws bytes from a RandomSource and maps each usable byte to a
 * character of kStrongPasswordAlphabet, returning kStrongPasswordLength characters, or nothing
 * when the source fails or yields only bytes it throws away.
 */
#include "deviceops/strong_password.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace nodequest {
namespace {

// A source that hands out the given bytes in order, then fails.
RandomSource Bytes(std::vector<std::uint8_t> bytes) {
    // Each request is served whole from the remaining bytes, or fails without consuming any.
    return [bytes = std::move(bytes), next = std::size_t{0}](std::span<std::uint8_t> out) mutable {
        if (next + out.size() > bytes.size()) {
            return false;
        }
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(next), out.size(), out.begin());
        next += out.size();
        return true;
    };
}

TEST(StrongPassword, TwentyCharactersOfTheAlphabetWithoutLookAlikes) {
    // 61 distinct characters, with no look-alikes, quotes, separators, backslash or space.
    EXPECT_EQ(kStrongPasswordAlphabet.size(), 61u);
    EXPECT_EQ(kStrongPasswordAlphabet.find_first_of("0Oo1lI|'\"`,;:.\\ "), std::string_view::npos);
    EXPECT_EQ(std::set<char>(kStrongPasswordAlphabet.begin(), kStrongPasswordAlphabet.end()).size(),
              kStrongPasswordAlphabet.size());
    std::set<std::string> seen;
    std::set<char> used;
    // 500 draws of 20 characters give 10000 characters, enough to expect every character to appear
    // and no password to repeat.
    for (int round = 0; round < 500; ++round) {
        const std::optional<std::string> password = GenerateStrongPassword();
        ASSERT_TRUE(password);
        ASSERT_EQ(password->size(), kStrongPasswordLength);
        EXPECT_EQ(password->find_first_not_of(kStrongPasswordAlphabet), std::string::npos) << *password;
        seen.insert(*password);
        used.insert(password->begin(), password->end());
    }
    EXPECT_EQ(seen.size(), 500u) << "every password is drawn anew";
    EXPECT_EQ(used.size(), kStrongPasswordAlphabet.size()) << "10000 draws reach every character";
}

TEST(StrongPassword, ThrowsAwayTheBytesThatWouldFavourTheFirstCharacters) {
    // 256 = 4 * 61 + 12: the bytes 244 to 255 would make the first 12 characters likelier.
    std::vector<std::uint8_t> bytes = {255, 244, 243, 0, 61, 60};
    bytes.resize(32, 1);
    const std::optional<std::string> password = GenerateStrongPassword(Bytes(bytes));
    ASSERT_TRUE(password);
    EXPECT_EQ(password->substr(0, 4), "_AA_");
    EXPECT_EQ(password->substr(4), std::string(16, 'B'));
}

TEST(StrongPassword, NoneWhenTheSourceFailsOrGivesOnlyBytesToThrowAway) {
    // A source that always fails gives no password.
    EXPECT_FALSE(GenerateStrongPassword([](std::span<std::uint8_t>) { return false; }));
    // 250 is at or above 244, so every byte is thrown away, and the call still returns nothing.
    EXPECT_FALSE(GenerateStrongPassword([](std::span<std::uint8_t> out) {
        std::fill(out.begin(), out.end(), 250);
        return true;
    }));
    // A source that fails after the first bytes leaves no half password.
    EXPECT_FALSE(GenerateStrongPassword(Bytes(std::vector<std::uint8_t>(32, 250))));
}

}  // namespace
}  // namespace nodequest
