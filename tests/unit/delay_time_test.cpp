#include "discovery/delay_time.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

using std::chrono::milliseconds;

TEST(DelayTime, EachDelaySetsItsWaitsAndTimeouts) {
    struct Case {
        DelayTime delay;
        int first, later, event, timeouts;
    };
    const Case cases[] = {
        {DelayTime::kShort, 1000, 500, 500, 1},
        {DelayTime::kMiddle, 3000, 1000, 1000, 2},
        {DelayTime::kLong, 5000, 4000, 2000, 2},
    };
    for (const auto& c : cases) {
        const SearchWaits waits = WaitsForDelay(c.delay);
        EXPECT_EQ(waits.firstWait, milliseconds(c.first));
        EXPECT_EQ(waits.laterWait, milliseconds(c.later));
        EXPECT_EQ(waits.eventWait, milliseconds(c.event));
        EXPECT_EQ(waits.allowedTimeouts, c.timeouts);
    }
}

TEST(DelayTime, CaptionIsMatchedByContainmentAndAnythingElseIsMiddle) {
    const std::pair<const char*, DelayTime> cases[] = {
        {"Short", DelayTime::kShort},  {"Short  ", DelayTime::kShort}, {"Long", DelayTime::kLong},
        {" Long  ", DelayTime::kLong}, {"Middle", DelayTime::kMiddle}, {"", DelayTime::kMiddle},
        {"short", DelayTime::kMiddle}, {"Kurz", DelayTime::kMiddle},
    };
    for (const auto& [caption, delay] : cases) {
        EXPECT_EQ(DelayFromCaption(caption), delay) << caption;
    }
    const DelayCaptions german{"Kurz", "Mittel", "Lang"};
    EXPECT_EQ(DelayFromCaption("Kurz  ", german), DelayTime::kShort);
    EXPECT_EQ(DelayFromCaption("Lang", german), DelayTime::kLong);
}

TEST(DelayTime, ButtonCyclesMiddleLongShortAndLeavesOtherCaptions) {
    const std::pair<const char*, const char*> cases[] = {
        {"Middle", "Long"}, {"Long", "Short"}, {"Short", "Middle"}, {"Middle  ", "Long"}, {"other", "other"},
    };
    for (const auto& [caption, next] : cases) {
        EXPECT_EQ(NextDelayCaption(caption), next) << caption;
    }
    std::string caption = "Middle";
    for (int press = 0; press < 3; ++press) {
        caption = NextDelayCaption(caption);
    }
    EXPECT_EQ(caption, "Middle");
}

}  // namespace
}  // namespace nodequest
