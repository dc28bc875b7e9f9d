#include "netconfig/plan_check.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

tComUnitInfo device(const std::string& ip, const std::string& mac,
                    const std::string& note = "static;V1;none") {
    tComUnitInfo record = EmptyRecord();
    setField(record.ip, ip);
    setField(record.mac, mac);
    setField(record.netmask, "255.255.255.0");
    setField(record.gateway, "10.1.0.1");
    setField(record.dns, "10.1.0.1");
    setField(record.note, note);
    return record;
}

std::vector<PlanRowReport> check(const std::string& rows, const std::vector<tComUnitInfo>& found) {
    const AddressPlan plan = ReadAddressPlan("MAC,IP,Netmask,Gateway,DNS\n" + rows);
    EXPECT_EQ(plan.error, "");
    return CheckAddressPlan(plan, found, {"10.1.0.2"});
}

TEST(PlanCheck, EveryProblemKindIsToldOnItsRow) {
    const std::vector<tComUnitInfo> found = {
        device("10.1.0.10", "00:1E:00:00:00:01"), device("10.1.0.11", "00:1E:00:00:00:02"),
        device("10.1.0.12", "00:1E:00:00:00:03"), device("10.1.0.13", "00:1e:00:00:00:04"),
        device("10.1.0.14", "00:1E:00:00:00:05"), device("10.1.0.15", "00:1E:00:00:00:06", "dhcp;V1;none"),
    };
    struct Case {
        std::string row;
        PlanOutcome outcome;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"00:1E:00:00:00:01,10.1.0.11,255.255.255.0,10.1.0.1,10.1.0.1",
         PlanOutcome::kProblem,
         {"the address 10.1.0.11 is used by the device 00:1E:00:00:00:02"}},
        {"00:1E:00:00:00:02,10.1.0.2,255.255.255.0,10.1.0.1,10.1.0.1",
         PlanOutcome::kProblem,
         {"the address 10.1.0.2 is this computer's"}},
        {"00:1E:00:00:00:03,10.1.0.50,255.0.255.0,10.1.0.1,10.1.0.1",
         PlanOutcome::kProblem,
         {"the netmask 255.0.255.0 is not contiguous"}},
        {"00:1E:00:00:00:04,10.1.0.51,255.255.255.0,10.2.0.1,10.1.0.1",
         PlanOutcome::kProblem,
         {"the gateway 10.2.0.1 is outside the subnet of 10.1.0.51/255.255.255.0"}},
        {"00:1E:00:00:00:05,10.1.0.14,255.255.255.0,10.1.0.1,10.1.0.1", PlanOutcome::kSkipped, {}},
        {"00:1E:00:00:00:06,DHCP,,,", PlanOutcome::kSkipped, {}},
        {"00:1E:00:00:00:05,10.1.0.60,255.255.255.0,10.1.0.1,10.1.0.1", PlanOutcome::kReady, {}},
        {"00:1E:00:00:00:06,10.1.0.15,255.255.255.0,10.1.0.1,10.1.0.1", PlanOutcome::kReady, {}},
        {"00:1E:00:00:00:01,DHCP,,,", PlanOutcome::kReady, {}},
        {"00:1E:00:00:00:99,10.1.0.70,255.255.255.0,10.1.0.1,10.1.0.1",
         PlanOutcome::kNotFound,
         {"the MAC 00:1E:00:00:00:99 was not found"}},
    };
    for (const Case& c : cases) {
        const auto reports = check(c.row + "\n", found);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(PlanOutcomeText(reports[0].outcome), std::string(PlanOutcomeText(c.outcome))) << c.row;
        EXPECT_EQ(reports[0].problems, c.problems) << c.row;
        EXPECT_EQ(PlanApplicable(reports),
                  c.outcome == PlanOutcome::kReady || c.outcome == PlanOutcome::kSkipped)
            << c.row;
    }
}

TEST(PlanCheck, TheSameAddressOrMacTwiceMarksBothRows) {
    const std::vector<tComUnitInfo> found = {device("10.1.0.10", "00:1E:00:00:00:01"),
                                             device("10.1.0.11", "00:1E:00:00:00:02")};
    const auto reports = check(
        "00:1E:00:00:00:01,10.1.0.40,255.255.255.0,10.1.0.1,10.1.0.1\n"
        "00:1E:00:00:00:02,10.1.0.40,255.255.255.0,10.1.0.1,10.1.0.1\n"
        "00-1e-00-00-00-02,DHCP,,,\n",
        found);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].problems,
              std::vector<std::string>{"the address 10.1.0.40 is planned twice (lines 2, 3)"});
    EXPECT_EQ(reports[1].problems,
              (std::vector<std::string>{"the MAC 00:1E:00:00:00:02 is planned twice (lines 3, 4)",
                                        "the address 10.1.0.40 is planned twice (lines 2, 3)"}));
    EXPECT_EQ(reports[2].problems,
              std::vector<std::string>{"the MAC 00:1E:00:00:00:02 is planned twice (lines 3, 4)"});
    for (const auto& report : reports) {
        EXPECT_EQ(report.outcome, PlanOutcome::kProblem);
    }
    EXPECT_EQ(reports[0].foundIp(), "10.1.0.10");
    EXPECT_EQ(reports[2].plannedIp(), "DHCP");
}

}  // namespace
}  // namespace nodequest
