/*
 * Checks EmptyModeOutcome on replies: a 200 status line gives code 1, an empty reply 0, and a
 * reply whose body reads "Invalid File" gives 0 with invalidFile set.
 */
#include "deviceops/http_exchange.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(EmptyModeOutcome, OkWithoutInvalidFile) {
    EXPECT_EQ(EmptyModeOutcome("HTTP/1.1 200 OK").code, 1);
    EXPECT_EQ(EmptyModeOutcome("").code, 0);
    const auto invalid = EmptyModeOutcome("HTTP/1.1 200 OK\r\n\r\nInvalid File");
    EXPECT_EQ(invalid.code, 0);
    EXPECT_TRUE(invalid.invalidFile);
}

}  // namespace
}  // namespace nodequest
