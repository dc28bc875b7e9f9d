/*
 * Tests EqualsNoCase and FindNoCase, which ignore case for the ASCII letters only and compare
 * every other byte exactly, including NUL and multi-byte UTF-8 sequences.
 */
#include "platform/text_compare.h"

#include <gtest/gtest.h>

#include <string>

namespace nodequest {
namespace {

TEST(EqualsNoCase, FoldsOnlyAsciiLetters) {
    struct Case {
        std::string a;
        std::string b;
        bool equal;
    };
    // Texts of unequal length are never equal. Each punctuation pair differs by 32, just as an
    // upper-case and a lower-case letter do, so these pairs fail any folding that flips that bit
    // without first checking that the byte is a letter.
    const Case cases[] = {
        {"ALL", "all", true},
        {"UpNp", "UPNP", true},
        {"image/GIF", "IMAGE/gif", true},
        {"", "", true},
        {"ALL", "AL", false},
        {"AL", "ALL", false},
        {"ALL", "ALM", false},
        {"@", "`", false},                // the bytes just below 'A' and 'a'
        {"[", "{", false},                // and just above 'Z' and 'z'
        {"\xC3\x89", "\xC3\xA9", false},  // É and é: not ASCII, compared as bytes
        {std::string("a\0b", 3), std::string("A\0B", 3), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(FindNoCase, FindsTheFirstMatchAtOrAfterTheStart) {
    struct Case {
        const char* haystack;
        const char* needle;
        std::size_t from;
        std::size_t found;
    };
    constexpr std::size_t npos = std::string_view::npos;
    // An empty needle matches at from itself as long as from is not past the end: from 3 on "abc"
    // gives 3, but from 4 gives npos. A needle longer than the rest of the haystack gives npos.
    const Case cases[] = {
        {"HTTP/1.1 401 unauthorized", "401 Unauthorized", 0, 9},
        {"Realm=a, REALM=b", "realm=", 0, 0},
        {"Realm=a, REALM=b", "realm=", 1, 9},
        {"abc", "abcd", 0, npos},
        {"abc", "B", 2, npos},
        {"abc", "", 1, 1},
        {"abc", "", 3, 3},
        {"abc", "", 4, npos},
        {"", "a", 0, npos},
        {"x[y", "{", 0, npos},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindNoCase(c.haystack, c.needle, c.from), c.found) << c.haystack << " / " << c.needle;
    }
}

}  // namespace
}  // namespace nodequest
