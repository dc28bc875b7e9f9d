#include "netconfig/plan_fill.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

tComUnitInfo device(const std::string& ip, const std::string& mac) {
    tComUnitInfo record = EmptyRecord();
    setField(record.ip, ip);
    setField(record.mac, mac);
    setField(record.netmask, "255.255.0.0");
    setField(record.gateway, "10.1.0.1");
    setField(record.dns, "10.1.0.53");
    return record;
}

TEST(PlanFill, FillsListedRowsAndNamesThePlanRowsLeftOut) {
    const std::vector<tComUnitInfo> listed = {
        device("10.1.0.10", "00:1E:00:00:00:01"), device("10.1.0.11", "00:1E:00:00:00:02"),
        device("10.1.0.12", "00:1E:00:00:00:03"), device("10.1.0.13", "00:1E:00:00:00:04")};
    BatchPlan plan;
    plan.fill({listed[0], listed[1], listed[2]}, listed);
    const AddressPlan addressPlan = ReadAddressPlan(
        "MAC,IP,Netmask,Gateway,DNS,Label\n"
        "00-1e-00-00-00-02,10.2.0.20,255.255.255.0,10.2.0.1,10.2.0.53,Hall\n"
        "00:1E:00:00:00:03,DHCP,,,,Yard\n"
        "00:1E:00:00:00:04,10.2.0.22,255.255.255.0,10.2.0.1,10.2.0.53,Gate\n"
        "00:1E:00:00:00:99,10.2.0.23,255.255.255.0,10.2.0.1,10.2.0.53,Roof\n");
    ASSERT_EQ(addressPlan.error, "");
    const PlanFill fill = FillFromAddressPlan(plan, addressPlan, listed);
    EXPECT_EQ(fill.filledRows, 1);
    EXPECT_EQ(fill.leftOut,
              (std::vector<std::string>{"00:1E:00:00:00:03 (line 3): DHCP, given by the DHCP choice",
                                        "00:1E:00:00:00:04 (line 4): not selected",
                                        "00:1E:00:00:00:99 (line 5): not found"}));
    const GridModel& grid = plan.grid();
    const std::vector<std::string> row1 = {"10.1.0.10", "10.1.0.1", "255.255.0.0", "10.1.0.53"};
    const std::vector<std::string> row2 = {"10.2.0.20", "10.2.0.1", "255.255.255.0", "10.2.0.53"};
    for (const auto& [row, expected] : {std::pair{1, row1}, std::pair{2, row2}}) {
        EXPECT_EQ((std::vector<std::string>{grid.cell(kPlanAllocation, row), grid.cell(kPlanGateway, row),
                                            grid.cell(kPlanNetmask, row), grid.cell(kPlanDns, row)}),
                  expected)
            << row;
    }
    EXPECT_EQ(plan.rowAddress(2), "10.2.0.20");
    EXPECT_EQ(plan.rowAddress(3), "10.1.0.12") << "a DHCP row keeps its address in the static run";
}

}  // namespace
}  // namespace nodequest
