/*
 * Tests the POSIX TZ rule helpers: telling a rule from a zone file name and spotting daylight
 * saving, reading the rule line from a TZif footer, building a rule from Windows-style biases, and
 * reading this computer's zone from TZ. Each rule that PosixRuleOf builds is checked again with
 * IsPosixTimeZoneRule.
 */
#include "platform/time_zone_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/time_zone.h"

namespace nodequest {
namespace {

TEST(TimeZoneRules, TellsPosixRulesFromZoneFileNames) {
    const struct {
        const char* text;
        bool rule;
        bool daylight;
    } cases[] = {
        {"UTC0", true, false},
        {"CET-1CEST,M3.5.0,M10.5.0/3", true, true},
        {"EST5EDT", true, true},
        {"<+0530>-5:30", true, false},
        {"<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", true, true},
        {"IST-5:30", true, false},
        {"Europe/Berlin", false, false},
        {":Europe/Berlin", false, false},
        {"UTC", false, false},
        {"AB1", false, false},
        {"<+05", false, false},
        {"", false, false},
        {"CET", false, false},
    };
    // A rule needs a numeric offset after its name, so bare names such as "UTC" or "CET" are not
    // rules, and neither are the slash or colon names here. A two-letter name or an unclosed "<"
    // is refused as well. Daylight saving shows as a second name after the offset.
    for (const auto& each : cases) {
        EXPECT_EQ(IsPosixTimeZoneRule(each.text), each.rule) << each.text;
        EXPECT_EQ(PosixRuleHasDaylightSaving(each.text), each.daylight) << each.text;
    }
    // A valid rule followed by 300 more letters is refused, so the rule check has a length limit.
    EXPECT_FALSE(IsPosixTimeZoneRule("UTC0" + std::string(300, 'X'))) << "bounded";
}

// Builds a TZif-shaped text from the magic, a version byte, 15 zero bytes and 40 bytes of 0x01
// with no newline among them. The footer follows, wrapped in newlines.
std::string Tzif(char version, const std::string& footer) {
    return std::string("TZif") + version + std::string(15, '\0') + std::string(40, '\x01') + "\n" + footer +
           "\n";
}

TEST(TimeZoneRules, ReadsTheRuleATzifFileEndsWith) {
    EXPECT_EQ(TzifFooterRule(Tzif('2', "CET-1CEST,M3.5.0,M10.5.0/3")), "CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(TzifFooterRule(Tzif('3', "<+0545>-5:45")), "<+0545>-5:45");
    EXPECT_EQ(TzifFooterRule(Tzif('2', "")), "") << "a zone without a rule";
    // A version byte of '\0' marks version 1, which has no footer, so even a valid rule placed
    // there is ignored.
    EXPECT_EQ(TzifFooterRule(Tzif('\0', "CET-1")), "") << "version 1 has no footer";
    EXPECT_EQ(TzifFooterRule(Tzif('2', "CET-1").substr(1)), "") << "not a TZif file";
    const std::string cut = Tzif('2', "CET-1");
    EXPECT_EQ(TzifFooterRule(cut.substr(0, cut.size() - 1)), "") << "no closing newline";
    EXPECT_EQ(TzifFooterRule(Tzif('2', "CET-1\x7f")), "") << "not printable";
    EXPECT_EQ(TzifFooterRule(Tzif('2', "Europe/Berlin")), "") << "not a rule";
    EXPECT_EQ(TzifFooterRule("TZif2\n"), "");
    EXPECT_EQ(TzifFooterRule(""), "");
}

TEST(TimeZoneRules, BuildsARuleFromWindowsBiases) {
    // ZoneChange fields are month, week, weekday, hour and minute, matching the Mm.w.d/h:mm parts
    // of the expected rules; for example {3, 5, 0, 2, 0} becomes M3.5.0/2:00.
    const ZoneChange lastSundayOfMarch{3, 5, 0, 2, 0};
    const ZoneChange lastSundayOfOctober{10, 5, 0, 3, 0};
    const struct {
        ZoneBiases zone;
        const char* rule;
    } cases[] = {
        {{-60, 0, -60, lastSundayOfMarch, lastSundayOfOctober}, "<+01>-1<+02>-2,M3.5.0/2:00,M10.5.0/3:00"},
        {{300, 0, -60, ZoneChange{3, 2, 0, 2, 0}, ZoneChange{11, 1, 0, 2, 0}},
         "<-05>5<-04>4,M3.2.0/2:00,M11.1.0/2:00"},
        {{-330, 0, 0, std::nullopt, std::nullopt}, "<+0530>-5:30"},
        {{0, 0, 0, std::nullopt, std::nullopt}, "<+00>0"},
        {{210, 0, -60, ZoneChange{3, 2, 0, 2, 0}, std::nullopt}, "<-0330>3:30"},
        {{-60, 0, -60, ZoneChange{13, 5, 0, 2, 0}, lastSundayOfOctober}, "<+01>-1"},
    };
    // Biases are minutes west of UTC: -60 becomes <+01>-1, adding the daylight bias gives -2, and
    // 300 with -60 gives 5 and 4. A zone with only one change, or with a month of 13, gets no
    // daylight part. A bias of 210 minutes becomes 3:30.
    for (const auto& each : cases) {
        const std::string rule = PosixRuleOf(each.zone);
        EXPECT_EQ(rule, each.rule);
        EXPECT_TRUE(IsPosixTimeZoneRule(rule)) << rule;
    }
}

#ifndef _WIN32
// TZ belongs to the whole process, so its value is saved first and restored at the end. An unknown
// zone reads as UTC0, and with TZ unset the result must still be a valid rule.
TEST(TimeZoneRules, ThisComputersZoneFollowsAPosixTzVariable) {
    const char* const saved = std::getenv("TZ");
    const std::string previous = saved != nullptr ? saved : "";
    ASSERT_EQ(setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1), 0);
    EXPECT_EQ(ThisComputerTimeZone(), "EST5EDT,M3.2.0,M11.1.0");
    ASSERT_EQ(setenv("TZ", "No/Such_Zone", 1), 0);
    EXPECT_EQ(ThisComputerTimeZone(), "UTC0") << "as the C library reads an unknown zone";
    unsetenv("TZ");
    EXPECT_TRUE(IsPosixTimeZoneRule(ThisComputerTimeZone())) << ThisComputerTimeZone();
    if (saved != nullptr) {
        setenv("TZ", previous.c_str(), 1);
    }
}
#endif

}  // namespace
}  // namespace nodequest
