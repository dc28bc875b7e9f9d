#include "ui/shown_text.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(ShownText, DropsOnlyTrailingLineBreaks) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"V2.1.7\r", "V2.1.7"},
        {"V2.1.7\r\n", "V2.1.7"},
        {"V2\n\r\n", "V2"},
        {"V2.1.7", "V2.1.7"},
        {"a\r\nb", "a\r\nb"},
        {"\r\n", ""},
        {"", ""},
        {" ", " "},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(ShownText(text), shown) << testing::PrintToString(std::string(text));
    }
}

}  // namespace
}  // namespace nodequest
