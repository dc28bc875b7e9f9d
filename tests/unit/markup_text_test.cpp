#include "common/markup_text.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(MarkupText, MarkupAndQuotesBecomeEntitiesAndControlsSpaces) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a & b \"c\" 'd'", "a &amp; b &quot;c&quot; &#39;d&#39;"},
        {"line\r\nnext\x01\x7f", "line \nnext  "},
        {"Kamera Süd", "Kamera Süd"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeMarkup(c.text), c.escaped) << c.text;
    }
}

}  // namespace
}  // namespace nodequest
