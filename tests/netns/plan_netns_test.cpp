// nodequest-cli plan check and plan apply across network namespaces: ten simulated devices on two
// subnets, the plan sent through every adapter of the tool host and verified by searching again.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "netns/topology.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "support/run_command.h"

namespace nodequest {
namespace {

using testing::RunInNamespace;

// Five devices on each subnet make the eleven-row plan below: ten known MACs and one unknown.
constexpr int kDevicesPerSubnet = 5;

// Every device asks for a sign-in with "secret", except the one at `otherPassword` (-1: none).
sim::Fleet fleetNeedingSignIn(const std::string& firstIp, int macSeed, int otherPassword) {
    sim::Fleet fleet = sim::GenerateFleet(kDevicesPerSubnet, firstIp, "", macSeed);
    for (auto& device : fleet.devices) {
        setField(device.record.idpw, "1");
        setField(device.record.note, "static;V1.0;none");
        device.password = "secret";
    }
    if (otherPassword >= 0) {
        fleet.devices[otherPassword].password = "other";
    }
    return fleet;
}

class PlanAcrossSubnets : public testing::TopologyTest<kDevicesPerSubnet> {
  protected:
    void startFleets(const testing::TopologyNames& names) override {
        RunInNamespace(names.subnet1Devices, [&] { ASSERT_TRUE(subnet1.start()); });
        RunInNamespace(names.subnet2Devices, [&] { ASSERT_TRUE(subnet2.start()); });
    }
    // Removes the plan file after each test, whether it passed or failed.
    void TearDown() override { std::filesystem::remove(planFile); }

    std::string mac(const sim::Fleet& fleet, int index) const {
        return std::string(fieldText(fleet.devices[index].record.mac));
    }

    void writePlan(const std::string& rows) const {
        // Overwrites the plan with the header line and the given rows, using CRLF line ends.
        std::ofstream(planFile) << "MAC;IP;Netmask;Gateway;DNS;Label\r\n" << rows;
    }

    // Runs the CLI's plan subcommand inside the tool namespace, always over all adapters with the
    // short delay, against the current plan file.
    test::CommandResult cli(const std::string& arguments) const {
        return test::RunCommand("ip netns exec " + names().tool + " " + NODEQUEST_CLI_PATH + " plan " +
                                arguments + " --file " + planFile + " --adapter all --delay short");
    }

    static nlohmann::json outcomes(const test::CommandResult& result) {
        // Parses only up to the last ']' so that any text after the JSON array is ignored, then
        // collects each row's "outcome" in plan order.
        const auto json = nlohmann::json::parse(result.output.substr(0, result.output.rfind(']') + 1));
        nlohmann::json outcomes = nlohmann::json::array();
        for (const auto& row : json) {
            outcomes.push_back(row["outcome"]);
        }
        return outcomes;
    }

    // The process id in the name keeps concurrent runs from sharing a plan file.
    std::string planFile =
        (std::filesystem::temp_directory_path() / ("nodequest-plan-" + std::to_string(::getpid()) + ".csv"))
            .string();
    sim::Fleet fleet1 = fleetNeedingSignIn("10.31.1.100", 0, -1);
    // Device 2 of the second subnet holds "other", so the apply below marks plan row 7 as refused.
    sim::Fleet fleet2 = fleetNeedingSignIn("10.31.2.100", 1000, 2);
    Log subnet1Log, subnet2Log;
    sim::DiscoveryResponder subnet1{fleet1, sim::ResponderOptions{}, subnet1Log};
    sim::DiscoveryResponder subnet2{fleet2, sim::ResponderOptions{}, subnet2Log};
};

TEST_F(PlanAcrossSubnets, CheckedThenAppliedThenVerified) {
    // The fields after the planned IP: netmask, gateway, DNS, and the separator before the label.
    const std::string net1 = ";255.255.255.0;10.31.1.1;10.31.1.1;";
    const std::string net2 = ";255.255.255.0;10.31.2.1;10.31.2.1;";
    writePlan(mac(fleet1, 0) + ";10.31.1.150" + net1 + "Door\r\n" + mac(fleet1, 1) + ";10.31.1.151" + net1 +
              "Hall\r\n" + mac(fleet1, 2) + ";DHCP;;;;\"Yard, north\"\r\n" + mac(fleet1, 3) + ";10.31.1.153" +
              net1 + "Gate\r\n" + mac(fleet1, 4) + ";10.31.1.100" + net1 + "Conflict\r\n" + mac(fleet2, 0) +
              ";10.31.2.150" + net2 + "Lift\r\n" + mac(fleet2, 1) + ";10.31.2.151" + net2 + "Stairs\r\n" +
              mac(fleet2, 2) + ";10.31.2.152" + net2 + "Refuses\r\n" + mac(fleet2, 3) +
              ";10.31.2.103;255.255.255.0;10.31.2.99;192.0.2.53;Already\r\n" + mac(fleet2, 4) +
              ";10.31.2.154" + net2 + "Roof\r\n" + "00:1E:AA:AA:AA:AA;10.31.2.160" + net2 + "Missing\r\n");

    const auto checked = cli("check --format json");
    // The check exits with 1 here, where rows 4 and 10 fail, and with 0 at the recheck, where no
    // row does.
    EXPECT_EQ(checked.status, 1) << checked.output;
    const auto checkJson = nlohmann::json::parse(checked.output);
    EXPECT_EQ(outcomes(checked), nlohmann::json({"ready", "ready", "ready", "ready", "problem", "ready",
                                                 "ready", "ready", "skipped", "ready", "not found"}));
    // The problem names the device that already holds the planned address.
    EXPECT_EQ(checkJson[4]["problems"],
              nlohmann::json({"the address 10.31.1.100 is used by the device " + mac(fleet1, 0)}));
    EXPECT_EQ(checkJson[10]["found_ip"], "");
    EXPECT_EQ(checkJson[0]["found_ip"], "10.31.1.100");
    EXPECT_EQ(checkJson[0]["planned_ip"], "10.31.1.150");
    EXPECT_EQ(checkJson[2]["planned_ip"], "DHCP");
    // The responders count handled setup packets; after a check both counts are zero.
    EXPECT_EQ(subnet1.setupsHandled() + subnet2.setupsHandled(), 0) << "a check sends nothing";

    const auto table = cli("check --format csv");
    // In CSV the row reads MAC, found IP, planned IP, outcome, then the label, quoted because it
    // contains a comma.
    EXPECT_NE(table.output.find(mac(fleet1, 2) + ",10.31.1.102,DHCP,ready,\"Yard, north\","),
              std::string::npos)
        << table.output;

    // Applies with "secret", the password of every device except the refusing one.
    const auto applied = cli("apply --format json --password secret --verify-timeout 0");
    EXPECT_EQ(applied.status, 1) << applied.output;
    const auto applyJson = nlohmann::json::parse(applied.output);
    EXPECT_EQ(outcomes(applied),
              nlohmann::json({"verified", "verified", "verified", "verified", "problem", "verified",
                              "verified", "refused", "skipped", "verified", "not found"}));
    EXPECT_EQ(applyJson[7]["problems"], nlohmann::json({"Username or password Error."}));
    EXPECT_EQ(fieldText(subnet1.fleet().devices[0].record.ip), "10.31.1.150");
    // The problem row is not sent, so device 4 keeps its generated address.
    EXPECT_EQ(fieldText(subnet1.fleet().devices[4].record.ip), "10.31.1.104") << "a problem row is not sent";
    // The device that refused keeps its address.
    EXPECT_EQ(fieldText(subnet2.fleet().devices[2].record.ip), "10.31.2.102");

    // The devices that took their plan now have nothing to do: a plan of them checks clean.
    writePlan(mac(fleet1, 0) + ";10.31.1.150" + net1 + "Door\r\n" + mac(fleet1, 2) + ";dhcp;;;;\r\n");
    // The new plan repeats settings the devices now hold, writing "dhcp" in lower case, and the
    // check exits with 0.
    const auto recheck = cli("check");
    EXPECT_EQ(recheck.status, 0) << recheck.output;
}

}  // namespace
}  // namespace nodequest
