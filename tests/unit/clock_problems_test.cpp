#include "ui/clock_problems.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(ClockProblems, OnlyClocksBeyondTheToleranceAreFlagged) {
    const CameraClockOffsets offsets = {{{"10.0.0.7", "NULL"}, 7203},
                                        {{"10.0.0.8", "NULL"}, -11},
                                        {{"10.0.0.9", "NULL"}, 10},
                                        {{"10.0.0.10", "NULL"}, -10},
                                        {{"10.0.0.11", "NULL"}, 0}};
    const SearchProblems problems = ClockProblems(offsets);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].ip, "10.0.0.7");
    EXPECT_EQ(problems[0].mac, "NULL");
    EXPECT_EQ(problems[0].text.rfind("The clock is +7203 s off this computer's", 0), 0u) << problems[0].text;
    EXPECT_EQ(problems[1].ip, "10.0.0.8");
    EXPECT_NE(problems[1].text.find("-11 s"), std::string::npos);
}

}  // namespace
}  // namespace nodequest
