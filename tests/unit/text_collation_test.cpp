/*
 * Checks that a TextCollation built from the user's locale lowercases letters beyond ASCII, so
 * folded texts compare equal whatever their case. It also checks that bytes which are not valid
 * UTF-8 fold to U+FFFD instead of being dropped.
 */
#include "ui/text_collation.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(TextCollation, FoldsEveryLetterToLowerCase) {
    const TextCollation collation(UserLocale());
    EXPECT_EQ(collation.folded("ÉMILE Ärger"), L"émile ärger");
    EXPECT_EQ(collation.compare(collation.folded("Éva"), collation.folded("éVA")), 0);
    // Both sides are folded before comparing, so only the second letter decides the order here: a
    // sorts before b.
    EXPECT_LT(collation.compare(collation.folded("éa"), collation.folded("Éb")), 0);
}

TEST(TextCollation, BytesThatAreNotUtf8CountAsReplacementCharacters) {
    const TextCollation collation(UserLocale());
    struct Case {
        std::string text;
        std::wstring folded;
    };
    // The last case shows that an embedded NUL is kept as a character in the folded text and does
    // not end it.
    const Case cases[] = {
        {"a\377b", L"a\uFFFDb"},
        {"A\303", L"a\uFFFD"},            // cut short at the end
        {"\342\202C", L"\uFFFD\uFFFDc"},  // cut short before another character
        {"\355\240\200", L"\uFFFD"},      // a surrogate is no character
        {"\364\220\200\200", L"\uFFFD"},  // beyond U+10FFFF
        {std::string("x\0y", 3), std::wstring(L"x\0y", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collation.folded(c.text), c.folded) << c.text;
    }
}

}  // namespace
}  // namespace nodequest
