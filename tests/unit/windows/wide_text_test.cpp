#include "platform/windows/wide_text.h"

#include <gtest/gtest.h>

#include "platform/socket_handle.h"
#include "platform/utf8_path.h"

namespace nodequest {
namespace {

TEST(WideText, Utf8AndUtf16RoundTrip) {
    const std::pair<std::string, std::wstring> cases[] = {
        {"", L""},
        {"plain", L"plain"},
        {"B\xc3\xbcro \xe6\x9d\xb1\xe4\xba\xac", L"B\u00fcro \u6771\u4eac"},
        {"\xf0\x9f\x93\xb7", L"\U0001F4F7"},  // outside the basic plane: a surrogate pair
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(WideFromUtf8(utf8), utf16) << utf8;
        EXPECT_EQ(Utf8FromWide(utf16), utf8) << utf8;
    }
}

TEST(WideText, PathsKeepEveryCharacter) {
    const std::string name = "C:\\Daten\\B\xc3\xbcro \xe6\x9d\xb1\xe4\xba\xac\\fw.bin";
    const std::filesystem::path path = PathFromUtf8(name);
    EXPECT_EQ(path.wstring(), L"C:\\Daten\\B\u00fcro \u6771\u4eac\\fw.bin");
    EXPECT_EQ(path.filename().wstring(), L"fw.bin");
    EXPECT_EQ(Utf8FromPath(path), name);
}

TEST(ErrorTexts, ComeFromTheSystemWithoutTheLineBreak) {
    for (const unsigned long code : {WSAECONNREFUSED, int{ERROR_FILE_NOT_FOUND}, int{ERROR_ACCESS_DENIED}}) {
        const std::string text = SystemErrorText(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_NE(text.back(), '\n') << code;
        EXPECT_NE(text.back(), '\r') << code;
        EXPECT_NE(text, "error " + std::to_string(code));
    }
    EXPECT_EQ(SocketErrorText(WSAECONNREFUSED), SystemErrorText(WSAECONNREFUSED));
    EXPECT_EQ(SystemErrorText(0x2345678), "error 36984440");  // no text for it
}

}  // namespace
}  // namespace nodequest
