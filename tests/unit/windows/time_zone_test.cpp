#include "platform/time_zone.h"

#include <gtest/gtest.h>

#include "platform/time_zone_rules.h"

namespace nodequest {
namespace {

TEST(WindowsTimeZone, ThisComputersZoneIsAPosixRule) {
    const std::string rule = ThisComputerTimeZone();
    EXPECT_TRUE(IsPosixTimeZoneRule(rule)) << rule;
}

}  // namespace
}  // namespace nodequest
