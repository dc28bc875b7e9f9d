#include "netconfig/batch_plan.h"

#include <gtest/gtest.h>

#include "unit/setup_fakes.h"

namespace nodequest {
namespace {

tComUnitInfo device(const std::string& ip, const std::string& mac, const std::string& idpw = "0",
                    const std::string& note = "dhcp;V1;none") {
    tComUnitInfo record = EmptyRecord();
    setField(record.model, "CAM");
    setField(record.proj, "IPCAM");
    setField(record.name, "cam-" + ip);
    setField(record.ip, ip);
    setField(record.trigger_port, "80");
    setField(record.netmask, "255.255.255.0");
    setField(record.gateway, "192.168.1.1");
    setField(record.dns, "8.8.8.8");
    setField(record.mac, mac);
    setField(record.dev, "d");
    setField(record.note, note);
    setField(record.idpw, idpw);
    setField(record.family, "Orvantech");
    return record;
}

std::vector<tComUnitInfo> devices(int count, const std::string& prefix = "192.168.1.") {
    std::vector<tComUnitInfo> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(device(prefix + std::to_string(100 + i), "00:00:00:00:00:0" + std::to_string(i)));
    }
    return list;
}

std::vector<std::string> column(const BatchPlan& plan, int col) {
    std::vector<std::string> cells;
    for (int row = 1; row <= plan.rowCount(); ++row) {
        cells.push_back(plan.grid().cell(col, row));
    }
    return cells;
}

TEST(BatchPlan, FillsRowsAndTheTakenList) {
    auto all = devices(3);
    all.push_back(device("10.0.0.9", "00:00:00:00:00:99"));
    BatchPlan plan;
    plan.fill({all[2], all[0]}, all);
    plan.prepareForShow();
    ASSERT_EQ(plan.rowCount(), 2);
    EXPECT_EQ(column(plan, kPlanNumber), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(column(plan, kPlanFoundIp), (std::vector<std::string>{"192.168.1.102", "192.168.1.100"}));
    EXPECT_EQ(column(plan, kPlanAllocation), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(plan.grid().cell(kPlanMac, 1), "00:00:00:00:00:02");
    EXPECT_EQ(plan.grid().cell(kPlanCredential, 1), "0");
    EXPECT_EQ(plan.grid().cell(kPlanNote, 1), "dhcp;V1;none");
    EXPECT_EQ(plan.takenList(),
              (std::vector<std::string>{"10.0.0.9", "192.168.1.100", "192.168.1.101", "192.168.1.102"}));
}

TEST(BatchPlan, AssignIpSkipsTakenAddresses) {
    struct Case {
        const char* what;
        std::vector<std::string> taken;
        std::array<std::string, 4> edits;
        int rows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"skips .252",
         {"192.168.1.252"},
         {"192", "168", "1", "250"},
         5,
         {"192.168.1.250", "192.168.1.251", "192.168.1.253", "192.168.1.254", "192.168.1.255"}},
        {"wraps to the next network at 1",
         {},
         {"192", "168", "1", "255"},
         3,
         {"192.168.1.255", "192.168.2.1", "192.168.2.2"}},
        {"empty edits start at row 1's network .1",
         {"192.168.1.1"},
         {"", "", "", ""},
         2,
         {"192.168.1.2", "192.168.1.3"}},
        {"substring test on the list text", {"110.0.0.1"}, {"10", "0", "0", "1"}, 1, {"10.0.0.2"}},
        {"invalid edits fall back", {}, {"300", "1", "1", "1"}, 1, {"192.168.1.1"}},
        {"generation ends after network 255", {}, {"10", "0", "255", "255"}, 2, {"10.0.255.255", ""}},
    };
    for (const Case& c : cases) {
        std::vector<tComUnitInfo> all = devices(c.rows);
        std::vector<tComUnitInfo> listed = all;
        for (const auto& ip : c.taken) {
            listed.push_back(device(ip, "aa:aa:aa:aa:aa:aa"));
        }
        BatchPlan plan;
        plan.fill(all, listed);
        plan.prepareForShow();
        plan.assignIp(c.edits);
        EXPECT_EQ(column(plan, kPlanAllocation), c.expected) << c.what;
    }
}

TEST(BatchPlan, AssignGatewayNetmaskDns) {
    BatchPlan plan;
    const auto all = devices(2);
    plan.fill(all, all);
    plan.assignIp({"192", "168", "1", "10"});

    EXPECT_EQ(plan.assignGateway({"", "", "", ""}, english), "Invalid Gateway.");
    EXPECT_EQ(plan.assignGateway({"10", "0", "0", "1"}, english),
              "Invalid Gateway. \n[192.168.1.10 - 10.0.0.1 - 255.255.255.0]");
    EXPECT_EQ(column(plan, kPlanGateway), (std::vector<std::string>{"192.168.1.1", "192.168.1.1"}))
        << "a refused gateway writes nothing";
    EXPECT_EQ(plan.assignGateway({"192", "168", "001", "254"}, english), std::nullopt);
    EXPECT_EQ(column(plan, kPlanGateway), (std::vector<std::string>{"192.168.1.254", "192.168.1.254"}))
        << "leading zeros disappear";

    EXPECT_EQ(plan.assignNetmask({"255", "0", "255", "0"}, english),
              "Invalid Netmask. \n[192.168.1.10 - 192.168.1.254 - 255.0.255.0]");
    EXPECT_EQ(plan.assignNetmask({"255", "255", "255", "128"}, english),
              "Invalid Netmask. \n[192.168.1.10 - 192.168.1.254 - 255.255.255.128]");
    EXPECT_EQ(plan.assignNetmask({"255", "255", "0", "0"}, english), std::nullopt);
    EXPECT_EQ(plan.grid().cell(kPlanNetmask, 2), "255.255.0.0");

    EXPECT_EQ(plan.assignDns({"255", "255", "255", "255"}, english), "Invalid DNS. \n[255.255.255.255]");
    EXPECT_EQ(plan.assignDns({"1", "1", "1", ""}, english), "Invalid DNS.");
    EXPECT_EQ(plan.assignDns({"1", "1", "1", "1"}, english), std::nullopt);
    EXPECT_EQ(column(plan, kPlanDns), (std::vector<std::string>{"1.1.1.1", "1.1.1.1"}));
}

TEST(BatchPlan, NetmaskOnFoundAddressesNeedsTheGatewaysNetwork) {
    BatchPlan plan;
    const auto all = devices(1);
    plan.fill(all, all);
    plan.assignGateway({"192", "168", "1", "1"}, english);
    // Without planned addresses the found address and the gateway must share three octets.
    EXPECT_EQ(plan.assignNetmask({"255", "255", "0", "0"}, english), std::nullopt);
    plan.grid().setCell(kPlanGateway, 1, "192.168.2.1");
    EXPECT_NE(plan.assignNetmask({"255", "255", "0", "0"}, english), std::nullopt);
}

TEST(BatchPlan, OkChecksBlanksConflictsAndSubnets) {
    auto all = devices(2);
    all.push_back(device("192.168.1.50", "bb:bb:bb:bb:bb:bb"));
    std::vector<tComUnitInfo> selected = {all[0], all[1]};
    setField(selected[1].idpw, "1");
    BatchPlan plan;
    plan.fill(selected, all);
    int signIn = -1;

    plan.grid().setCell(kPlanDns, 2, "");
    EXPECT_EQ(plan.checkStaticRows(all, english, signIn),
              "Please check to see if there are still blanks need to be filled.");
    plan.grid().setCell(kPlanDns, 2, "8.8.8.8");

    plan.grid().setCell(kPlanAllocation, 1, "192.168.1.100");  // its own address: no conflict
    plan.grid().setCell(kPlanAllocation, 2, "192.168.1.50");
    EXPECT_EQ(plan.checkStaticRows(all, english, signIn), "Has IP address conflict, please check.");
    plan.grid().setCell(kPlanAllocation, 2, "192.168.1.60");
    EXPECT_EQ(plan.checkStaticRows(all, english, signIn), std::nullopt);
    EXPECT_EQ(signIn, 1);

    EXPECT_EQ(plan.checkSubnets(english), std::nullopt);
    plan.grid().setCell(kPlanGateway, 2, "10.0.0.1");
    EXPECT_EQ(plan.checkSubnets(english),
              "Invalid Batch Network Setup \n[192.168.1.60 - 10.0.0.1 - 255.255.255.0]");
}

TEST(BatchPlan, HeaderSortStartsAscendingAndRenumbers) {
    auto all = devices(3);
    std::swap(all[0], all[2]);
    setField(all[1].ip, "192.168.1.9");
    BatchPlan plan;
    plan.fill(all, all);
    plan.prepareForShow();
    plan.sortByHeader(kPlanFoundIp);
    EXPECT_EQ(column(plan, kPlanFoundIp),
              (std::vector<std::string>{"192.168.1.9", "192.168.1.100", "192.168.1.102"}));
    EXPECT_EQ(column(plan, kPlanNumber), (std::vector<std::string>{"1", "2", "3"}));
    plan.sortByHeader(kPlanMac);
    EXPECT_EQ(column(plan, kPlanMac),
              (std::vector<std::string>{"00:00:00:00:00:02", "00:00:00:00:00:01", "00:00:00:00:00:00"}));
    EXPECT_EQ(plan.sortColumn(), kPlanMac);
}

TEST(BatchPlan, SetupRecordCarriesTheRowAndItsCredential) {
    std::vector<tComUnitInfo> all = {device("192.168.1.100", "00:00:00:00:00:01", "1", "dhcp;V1;n0nce"),
                                     device("192.168.1.101", "00:00:00:00:00:02", "1", "dhcp;V1;none")};
    BatchPlan plan;
    plan.fill(all, all);
    Log log;
    // Without a sign-in the device's own flag text is what goes out.
    EXPECT_EQ(fieldText(plan.setupRecord(2, NetworkType::kDhcp, log).idpw), "1");
    plan.setCredentials("Admin", "pw");
    plan.assignIp({"192", "168", "1", "20"});
    const tComUnitInfo first = plan.setupRecord(1, NetworkType::kStatic, log);
    EXPECT_EQ(fieldText(first.ip), "192.168.1.20");
    EXPECT_EQ(fieldText(first.note), "static");
    EXPECT_EQ(fieldText(first.idpw), "Admin:pw:n0nce");
    EXPECT_EQ(fieldText(first.mac), "00:00:00:00:00:01");
    EXPECT_EQ(fieldText(first.family), "Orvantech");
    EXPECT_EQ(fieldText(plan.setupRecord(2, NetworkType::kStatic, log).idpw), "Admin:pw");
    EXPECT_TRUE(log.contains("Cells[15][1] - [dhcp;V1;n0nce]"));
    EXPECT_TRUE(log.contains("tmpNonce - [n0nce]"));

    plan.grid().setCell(kPlanAllocation, 1, "Successfully allocated.");
    EXPECT_EQ(fieldText(plan.setupRecord(1, NetworkType::kStatic, log).ip), "192.168.1.100")
        << "outcome texts send the found address";
}

}  // namespace
}  // namespace nodequest
