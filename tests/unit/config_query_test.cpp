/*
 * Checks ConfigValue, which reads one value from a raw HTTP reply. The filter "None" takes the
 * first line after the blank line that ends the headers. Any other filter takes the rest of the
 * body line after it. A 401 status yields "Unauthorized".
 */
#include "deviceops/config_query.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// One reply, the filter passed with it, and the value ConfigValue must return; name becomes the
// test's suffix.
struct ValueCase {
    const char* name;
    const char* reply;
    const char* filter;
    const char* expected;
};

class ConfigValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ConfigValueTest, ReadsTheValue) {
    EXPECT_EQ(ConfigValue(GetParam().reply, GetParam().filter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ConfigValueTest,
    ::testing::Values(ValueCase{"NoneTakesFirstBodyLine",
                                "HTTP/1.1 200 OK\r\nA: b\r\n\r\n2026/12/12\r\nmore\r\n", "None",
                                "2026/12/12\r"},
                      ValueCase{"FilterTakesRestOfLine", "HTTP/1.1 200 OK\r\n\r\nx=1\nserver=pool.ntp\nz",
                                "server=", "pool.ntp"},
                      ValueCase{"FilterMissing", "HTTP/1.1 200 OK\r\n\r\nx=1\n", "server=", "unknown"},
                      ValueCase{"Unauthorized", "HTTP/1.1 401 Unauthorized\r\n\r\n", "None", "Unauthorized"},
                      ValueCase{"EmptyReply", "", "None", "unknown"},
                      ValueCase{"NoneWithoutEmptyLineFallsBackToFilterSearch", "HTTP/1.1 200 OK\r\nNone here",
                                "None", " here"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigValue, HoldsAtMost255Characters) {
    const std::string reply = "HTTP/1.1 200 OK\r\n\r\n" + std::string(300, 'v') + "\n";
    // 300 characters in, the first 255 out.
    EXPECT_EQ(ConfigValue(reply, "None"), std::string(255, 'v'));
}

}  // namespace
}  // namespace nodequest
