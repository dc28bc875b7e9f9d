// nodequest-cli onvif password against simulated ONVIF cameras on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/csv_table.h"
#include "sim/onvif_device_service.h"
#include "sim/onvif_fleet.h"
#include "support/file_text.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

namespace fs = std::filesystem;

// Each test gets a new temporary folder and three simulated cameras whose admin password is
// "secret"; only the third refuses SetUser. Tests run the built CLI as a separate process and read
// its output, its CSV file and its log.
class OnvifPasswordCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number in the folder name keeps test processes that run in parallel from
        // sharing or deleting each other's files. remove_all first clears anything left from an
        // earlier run.
        folder = fs::temp_directory_path() /
                 ("nodequest_onvif_password_cli_" + std::to_string(test::ProcessNumber()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int index = 0; index < 3; ++index) {
            sim::OnvifSimCamera camera;
            camera.address = "127.0.0.1";
            camera.password = "secret";
            camera.refusesSetUser = index == 2;
            services.push_back(std::make_unique<sim::OnvifDeviceService>(camera));
            ASSERT_TRUE(services.back()->start());
        }
    }
    void TearDown() override { fs::remove_all(folder); }

    // Builds the host:port target the CLI takes for the camera at that index.
    std::string target(std::size_t index) const {
        return "127.0.0.1:" + std::to_string(services[index]->port());
    }

    // Puts the CLI path, a log file in the test folder and the "onvif password" subcommand in
    // front of the test's arguments. The vector is taken by value, so the caller's list stays as
    // it was.
    test::CommandResult run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(),
                         {NODEQUEST_CLI_PATH, "--log", (folder / "run.log").string(), "onvif", "password"});
        return test::RunProgram(arguments);
    }

    std::string out() const { return (folder / "passwords.csv").string(); }

    fs::path folder;
    std::vector<std::unique_ptr<sim::OnvifDeviceService>> services;
};

// Two cameras that accept the change get generated passwords, with JSON output and exit status 0.
// Each row must match once its timestamp is removed, and each password may appear only in the CSV
// file and on its camera.
TEST_F(OnvifPasswordCommand, GeneratedPasswordsGoToTheFileOnlyAndExitZeroWhenAllAreVerified) {
    const test::CommandResult result =
        run({"--generate", "--out", out(), "--current-user", "admin", "--current-password", "secret",
             "--format", "json", target(0), target(1)});
    ASSERT_EQ(result.status, 0) << result.output << result.errors;
    const nlohmann::json rows = nlohmann::json::parse(result.output);
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t at = 0; at < rows.size(); ++at) {
        nlohmann::json row = rows[at];
        EXPECT_TRUE(row["checked_at"].is_string());  // when, for the report; never the password
        // With the timestamp removed, the rest of the row can be compared exactly.
        row.erase("checked_at");
        EXPECT_EQ(row, (nlohmann::json{{"ip", "127.0.0.1"},
                                       {"port", std::to_string(services[at]->port())},
                                       {"user", "admin"},
                                       {"outcome", "changed and verified"},
                                       {"detail", "signed in with the new password"}}));
    }
    const CsvTable table = ReadCsvText(test::FileText(out()));
    ASSERT_EQ(table.records.size(), 2u);
    const std::string log = test::FileText(folder / "run.log");
    EXPECT_NE(log.find("password of admin: changed and verified"), std::string::npos) << log;
    for (std::size_t at = 0; at < 2; ++at) {
        // Field 3 of each CSV record is the password, after ip, mac and user.
        const std::string& password = table.records[at].fields[3];
        EXPECT_EQ(services[at]->password("admin"), password);
        EXPECT_EQ(result.output.find(password), std::string::npos);
        EXPECT_EQ(result.errors.find(password), std::string::npos);
        EXPECT_EQ(log.find(password), std::string::npos);
    }
}

// One accepting camera and the refusing one get a given password. The default output is
// tab-separated, the run exits 1, the first camera takes the new password and the refusing one
// keeps "secret".
TEST_F(OnvifPasswordCommand, ARefusingCameraFailsTheRunWithItsFaultAndTheTableNeverShowsThePassword) {
    const std::string shared = "Shared-Pass#2026";
    const test::CommandResult result = run({"--new-password", shared, "--out", out(), "--current-user",
                                            "admin", "--current-password", "secret", target(0), target(2)});
    EXPECT_EQ(result.status, 1) << result.output << result.errors;
    EXPECT_EQ(result.output,
              "127.0.0.1\tadmin\tchanged and verified\tsigned in with the new password\n"
              "127.0.0.1\tadmin\trefused\tThe user may not be changed on this device\n");
    EXPECT_EQ(services[0]->password("admin"), shared);
    EXPECT_EQ(services[2]->password("admin"), "secret");
    // Lines end in CRLF and the mac field is empty because the targets were given as host:port.
    // The refused row still records the password that was tried.
    EXPECT_EQ(test::FileText(out()), "ip,mac,user,password,outcome\r\n127.0.0.1,,admin," + shared +
                                         ",changed and verified\r\n127.0.0.1,,admin," + shared +
                                         ",refused\r\n");
    EXPECT_EQ(test::FileText(folder / "run.log").find(shared), std::string::npos);
}

TEST_F(OnvifPasswordCommand, UsageAndFileErrorsSendNothing) {
    // Each list either lacks an option, combines --generate with --new-password, or points --out
    // into a folder that does not exist; every one must exit 2 with text on standard error.
    const std::vector<std::vector<std::string>> cases = {
        {"--generate", "--out", (folder / "missing" / "passwords.csv").string(), "--current-user", "admin",
         "--current-password", "secret", target(0)},
        {"--out", out(), "--current-user", "admin", target(0)},
        {"--generate", "--new-password", "x", "--out", out(), "--current-user", "admin", target(0)},
        {"--generate", "--current-user", "admin", target(0)},
        {"--generate", "--out", out(), target(0)},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const test::CommandResult result = run(arguments);
        // arguments[0] in the message shows which case failed.
        EXPECT_EQ(result.status, 2) << arguments[0] << ": " << result.output << result.errors;
        EXPECT_FALSE(result.errors.empty());
    }
    // The unwritable-file case is run again to check that its message states that nothing was
    // sent.
    const test::CommandResult unwritable = run(cases[0]);
    EXPECT_NE(unwritable.errors.find("could not be written: nothing was sent"), std::string::npos)
        << unwritable.errors;
    // No case made a signed request to camera 0, and the output file was never created.
    EXPECT_EQ(services[0]->signedRequests(), 0);
    EXPECT_FALSE(fs::exists(out()));
}

// Twenty generated cameras are read from a JSON devices file instead of targets; camera 3 takes
// digest only and camera 13 refuses SetUser. Each locks after one failure, so any stray wrong
// sign-in would show up.
TEST_F(OnvifPasswordCommand, TwentyCamerasOfADevicesFileAreChangedAllButTheRefusingOne) {
    std::vector<sim::OnvifSimCamera> cameras = sim::GenerateOnvifCameras(20, "127.0.0.1");
    std::vector<std::unique_ptr<sim::OnvifDeviceService>> fleet;
    nlohmann::json devices = nlohmann::json::array();
    for (std::size_t index = 0; index < cameras.size(); ++index) {
        sim::OnvifSimCamera& camera = cameras[index];
        camera.address = "127.0.0.1";
        camera.password = "factory";
        camera.lockAfterFailures = 1;
        camera.digestOnly = index == 3;
        camera.refusesSetUser = index == 13;
        fleet.push_back(std::make_unique<sim::OnvifDeviceService>(camera));
        ASSERT_TRUE(fleet.back()->start());
        // Each entry carries the ip, the service port under trigger_port, the camera's mac and
        // proj set to "ONVIF".
        devices.push_back({{"ip", "127.0.0.1"},
                           {"trigger_port", std::to_string(fleet.back()->port())},
                           {"mac", camera.mac},
                           {"proj", "ONVIF"}});
    }
    const fs::path devicesFile = folder / "cameras.json";
    // The temporary ofstream is flushed and closed at the end of this statement, before the CLI
    // reads the file.
    std::ofstream(devicesFile) << devices.dump();
    const test::CommandResult result =
        run({"--generate", "--out", out(), "--current-user", "admin", "--current-password", "factory",
             "--devices", devicesFile.string(), "--format", "json"});
    // One refusal makes the whole run exit 1 even though the other nineteen succeed.
    EXPECT_EQ(result.status, 1) << result.output << result.errors;
    const nlohmann::json rows = nlohmann::json::parse(result.output);
    const CsvTable table = ReadCsvText(test::FileText(out()));
    ASSERT_EQ(rows.size(), cameras.size());
    ASSERT_EQ(table.records.size(), cameras.size());
    for (std::size_t index = 0; index < cameras.size(); ++index) {
        const std::vector<std::string>& line = table.records[index].fields;
        // Records keep device order: the mac in field 1 ties each CSV line to its camera, and
        // field 4 must agree with the JSON outcome.
        EXPECT_EQ(line[1], cameras[index].mac);
        EXPECT_EQ(line[4], rows[index].at("outcome"));
        // No camera, the digest-only one included, records a failed sign-in.
        EXPECT_EQ(fleet[index]->failedSignIns(), 0) << index;
        if (index == 13) {
            EXPECT_EQ(rows[index].at("outcome"), "refused");
            EXPECT_EQ(fleet[index]->password("admin"), "factory");
            continue;
        }
        EXPECT_EQ(rows[index].at("outcome"), "changed and verified") << index << ": " << rows[index].dump();
        EXPECT_EQ(fleet[index]->password("admin"), line[3]) << index;
    }
}

}  // namespace
}  // namespace nodequest
