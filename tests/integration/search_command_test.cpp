// nodequest-cli search against the simulated fleet, over loopback only.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "integration/loopback_helpers.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "sim/relay_tcp_server.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

struct CommandRun {
    int exitCode;
    std::string output;
};

CommandRun runCli(const std::string& arguments) {
    const test::CommandResult result =
        test::RunProgram(test::SplitWords(std::string(NODEQUEST_CLI_PATH) + " search " + arguments));
    return {result.status, result.output};
}

// Five devices; the third has a name a spreadsheet would run as a formula and a firmware text that ends in
// the carriage return of the device's reply; the fourth a gateway outside its subnet.
sim::Fleet testFleet() {
    sim::Fleet fleet = sim::GenerateFleet(5, "10.40.0.9");
    setField(fleet.devices[2].record.name, "=Unit-00003");
    setField(fleet.devices[2].record.note, "static;V2.1.7\r");
    setField(fleet.devices[3].record.gateway, "10.41.0.1");
    return fleet;
}

class SearchCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(responder.start());
        ASSERT_TRUE(relay.start(simAddress));
    }
    std::string simAddress = testing::NextLoopbackAddress();
    std::string toolAddress = testing::NextLoopbackAddress();
    sim::Fleet fleet = testFleet();
    Log simLog;
    sim::DiscoveryResponder responder{fleet, sim::ResponderOptions{simAddress}, simLog};
    sim::RelayTcpServer relay{fleet, simLog};
};

TEST_F(SearchCommand, JsonListsEachDeviceWithFirmwareAndSourceInSortOrder) {
    const struct {
        std::string arguments;
        const char* source;
    } cases[] = {
        {"--adapter " + toolAddress + " --relay " + simAddress + " --protocol UDP --delay short", "relay"},
        {"--relay " + simAddress, "relay"},
    };
    for (const auto& c : cases) {
        const CommandRun run = runCli(c.arguments + " --sort IP --format json");
        ASSERT_EQ(run.exitCode, 0) << c.arguments;
        const auto json = nlohmann::json::parse(run.output, nullptr, false);
        ASSERT_TRUE(json.is_array()) << run.output;
        ASSERT_EQ(json.size(), 5u);
        for (std::size_t index = 0; index < json.size(); ++index) {
            EXPECT_EQ(json[index]["ip"], "10.40.0." + std::to_string(9 + index));
            EXPECT_EQ(json[index]["source"], c.source);
            EXPECT_TRUE(json[index].contains("firmware"));
            EXPECT_EQ(json[index]["mac"], std::string(fieldText(fleet.devices[index].record.mac)));
        }
    }
}

TEST_F(SearchCommand, TableAndCsvShowTheGridAndTheStatus) {
    const std::string udpRelay =
        "--adapter " + toolAddress + " --relay " + simAddress + " --protocol UDP --delay short";
    const CommandRun table = runCli(udpRelay + " --sort NAME");
    EXPECT_EQ(table.exitCode, 0);
    EXPECT_EQ(table.output.rfind("Model", 0), 0u);
    EXPECT_NE(table.output.find("\n5 device(s) found!\n"), std::string::npos);
    EXPECT_LT(table.output.find("Unit-00001"), table.output.find("Unit-00005"));
    const CommandRun csv = runCli(udpRelay + " --format csv");
    EXPECT_EQ(csv.exitCode, 0);
    EXPECT_EQ(csv.output.rfind("Model,Project,Name,IP,Port,Netmask,MAC,Firmware,\n", 0), 0u);
    EXPECT_EQ(std::count(csv.output.begin(), csv.output.end(), '\n'), 6);
}

TEST_F(SearchCommand, DeviceTextsAreShownWithoutLineBreaksAndNeverAsFormulas) {
    const std::string search = "--relay " + simAddress + " --sort IP";
    const CommandRun csv = runCli(search + " --format csv");
    EXPECT_NE(csv.output.find(",'=Unit-00003,10.40.0.11,"), std::string::npos) << csv.output;
    EXPECT_NE(csv.output.find(",V2.1.7,\n"), std::string::npos) << csv.output;
    EXPECT_EQ(csv.output.find('\r'), std::string::npos);
    const CommandRun json = runCli(search + " --format json");
    EXPECT_EQ(nlohmann::json::parse(json.output)[2]["firmware"], "V2.1.7");
    const CommandRun table = runCli(search);
    EXPECT_EQ(table.output.find('\r'), std::string::npos);
}

TEST_F(SearchCommand, ExitCodesTellARunSearchFromOneThatCouldNotRun) {
    if (const std::string missing = test::MissingAbility(test::Ability::kInterfaceBinding);
        !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const std::string silentRelay = testing::NextLoopbackAddress();
    const struct {
        std::string arguments;
        int exitCode;
    } cases[] = {
        {"--relay " + silentRelay + " --protocol TCP", 0},
        {"--adapter " + toolAddress + " --relay " + silentRelay + " --protocol UDP --delay short", 0},
        {"--adapter 300.1.2.3", 1},
        {"--adapter 192.0.2.250 --delay short", 1},
        {"--relay nowhere --protocol UDP", 1},
        {"--relay 'bad host' --protocol HttpCmd", 1},
        {"--delay forever", 2},
        {"--sort FIRMWARE", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runCli(c.arguments).exitCode, c.exitCode) << c.arguments;
    }
    EXPECT_NE(runCli("--relay " + silentRelay).output.find("0 device(s) found!"), std::string::npos);
}

TEST_F(SearchCommand, CheckListsProblemsAfterTheTableAndJsonRowsCarryTheirs) {
    const std::string search = "--relay " + simAddress + " --sort IP";
    const CommandRun table = runCli(search + " --check");
    EXPECT_EQ(table.exitCode, 0);
    const auto status = table.output.find("5 device(s) found!\n");
    const auto problems = table.output.find("1 problem(s)\n  10.40.0.12 ");
    ASSERT_NE(problems, std::string::npos) << table.output;
    EXPECT_LT(status, problems);
    EXPECT_NE(table.output.find("The gateway 10.41.0.1 lies outside the device's own subnet", problems),
              std::string::npos);
    EXPECT_EQ(runCli(search).output.find("problem(s)"), std::string::npos);

    const auto json = nlohmann::json::parse(runCli(search + " --format json").output);
    ASSERT_EQ(json.size(), 5u);
    for (std::size_t index = 0; index < json.size(); ++index) {
        ASSERT_TRUE(json[index]["problems"].is_array());
        EXPECT_EQ(json[index]["problems"].size(), index == 3 ? 1u : 0u) << index;
    }
}

TEST_F(SearchCommand, CheckSaysWhyARelaySearchFoundNothing) {
    const CommandRun refused =
        runCli("--relay " + testing::NextLoopbackAddress() + " --protocol TCP --check");
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_NE(refused.output.find("0 device(s) found!\n1 problem(s)\n  The relay 127."), std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("refused the connection on port 6666"), std::string::npos)
        << refused.output;
}

TEST_F(SearchCommand, SinceMarksNewChangedAndSameRowsAndListsGoneOnesAfterThem) {
    const std::string search = "--relay " + simAddress + " --sort IP";
    auto earlier = nlohmann::json::parse(runCli(search + " --format json").output);
    ASSERT_EQ(earlier.size(), 5u);
    earlier.erase(earlier.begin());  // the first device is new since then
    earlier[0]["name"] = "Old name";
    earlier.push_back({{"ip", "10.40.0.99"}, {"mac", "00:99:99:99:99:99"}, {"name", "Removed"}});
    const std::string earlierFile = ::testing::TempDir() + "/nodequest_since_" + simAddress + ".json";
    std::ofstream(earlierFile) << earlier.dump();

    const auto json = nlohmann::json::parse(runCli(search + " --format json --since " + earlierFile).output);
    ASSERT_EQ(json.size(), 6u);
    const char* expected[] = {"new", "changed", "same", "same", "same", "gone"};
    for (std::size_t index = 0; index < json.size(); ++index) {
        EXPECT_EQ(json[index]["since"], expected[index]) << index;
    }
    EXPECT_EQ(json[1]["was"]["name"], "Old name");
    EXPECT_FALSE(json[2].contains("was"));
    EXPECT_EQ(json[5]["ip"], "10.40.0.99");

    const CommandRun table = runCli(search + " --since " + earlierFile);
    const auto summary = table.output.find("Since the earlier search: 1 new, 1 changed, 3 same, 1 gone\n");
    ASSERT_NE(summary, std::string::npos) << table.output;
    EXPECT_LT(table.output.find("5 device(s) found!"), summary);
    EXPECT_NE(table.output.find("(name Old name -> Unit-00004)", summary), std::string::npos) << table.output;
    EXPECT_NE(table.output.find("gone     10.40.0.99", summary), std::string::npos) << table.output;

    std::ofstream(earlierFile) << "{broken";
    const CommandRun broken = runCli(search + " --since " + earlierFile);
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.output, "");
    std::remove(earlierFile.c_str());
}

}  // namespace
}  // namespace nodequest
