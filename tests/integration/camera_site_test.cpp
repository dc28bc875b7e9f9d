// Finishing a site of twenty ONVIF cameras from the command line: every clock set, every password
// replaced, every picture taken, and the handover report that proves it. Three cameras misbehave as real
// ones do: one keeps its clock, one refuses the password change, one serves a broken picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "integration/upload_fixtures.h"
#include "sim/onvif_device_service.h"
#include "sim/onvif_fleet.h"
#include "support/file_text.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

constexpr std::size_t kCameras = 20;
constexpr std::size_t kKeepsClock = 3;
constexpr std::size_t kRefusesPassword = 11;
constexpr std::size_t kBrokenPicture = 17;

class CameraSite : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<sim::OnvifSimCamera> cameras = sim::GenerateOnvifCameras(kCameras, "127.0.0.1", 900);
        auto devices = nlohmann::json::array();
        for (std::size_t index = 0; index < cameras.size(); ++index) {
            sim::OnvifSimCamera& camera = cameras[index];
            camera.address = "127.0.0.1";
            camera.clockOffsetSeconds = static_cast<std::int64_t>(index) * 600 - 3600;
            camera.digestOnly = index % 4 == 2;
            camera.ignoresTimeSet = index == kKeepsClock;
            camera.refusesSetUser = index == kRefusesPassword;
            camera.brokenSnapshot = index == kBrokenPicture ? "truncated" : "";
            services.push_back(std::make_unique<sim::OnvifDeviceService>(camera));
            ASSERT_TRUE(services.back()->start());
            devices.push_back({{"ip", "127.0.0.1"},
                               {"trigger_port", std::to_string(services.back()->port())},
                               {"mac", camera.mac},
                               {"proj", "ONVIF"},
                               {"model", camera.model},
                               {"name", "Camera " + std::to_string(index + 1)},
                               {"source", "onvif"}});
        }
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        devicesFile = (folder / "cameras.json").string();
        std::ofstream(devicesFile, std::ios::binary) << devices.dump();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the command line; its JSON output is also kept as a results file for the report.
    nlohmann::json run(const std::string& arguments, const std::string& resultsName, int expectedStatus) {
        const test::CommandResult result = test::RunProgram(test::SplitWords(
            std::string(NODEQUEST_CLI_PATH) + " " + arguments + " --devices " + devicesFile));
        EXPECT_EQ(result.status, expectedStatus) << arguments << "\n" << result.errors;
        std::ofstream((folder / resultsName).string(), std::ios::binary) << result.output;
        return nlohmann::json::parse(result.output, nullptr, false);
    }

    std::vector<std::unique_ptr<sim::OnvifDeviceService>> services;
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                   ("nodequest-camera-site-" + std::to_string(test::ProcessNumber()));
    std::string devicesFile;
};

TEST_F(CameraSite, ClocksPasswordsAndPicturesOfTwentyCamerasEndInTheHandoverReport) {
    const nlohmann::json clocks =
        run("onvif time --set --user admin --password admin --format json", "clocks.json", 1);
    // The pictures first, while every camera still takes the one password the installer knows.
    std::filesystem::create_directories(folder / "pictures");
    const nlohmann::json pictures =
        run("onvif snapshot --user admin --password admin --format json --out-dir " +
                (folder / "pictures").string(),
            "pictures.json", 1);
    const nlohmann::json passwords =
        run("onvif password --generate --out " + (folder / "passwords.csv").string() +
                " --current-user admin --current-password admin --format json",
            "passwords.json", 1);
    for (const nlohmann::json* rows : {&clocks, &pictures, &passwords}) {
        ASSERT_TRUE(rows->is_array());
        ASSERT_EQ(rows->size(), kCameras);
    }
    for (std::size_t index = 0; index < kCameras; ++index) {
        EXPECT_EQ(clocks[index]["outcome"], index == kKeepsClock ? "ignored" : "set") << index;
        EXPECT_EQ(pictures[index]["outcome"] == "saved", index != kBrokenPicture) << pictures[index].dump();
        EXPECT_EQ(passwords[index]["outcome"], index == kRefusesPassword ? "refused" : "changed and verified")
            << index;
    }

    const std::string report = (folder / "site.html").string();
    const test::CommandResult written = test::RunProgram(test::SplitWords(
        std::string(NODEQUEST_CLI_PATH) + " report --devices " + devicesFile + " --results " +
        (folder / "clocks.json").string() + " " + (folder / "pictures.json").string() + " " +
        (folder / "passwords.json").string() + " --out " + report));
    ASSERT_EQ(written.status, 0) << written.errors;
    const std::string html = test::FileText(report);
    std::size_t embedded = 0;
    for (auto at = html.find("<img class=\"snapshot\""); at != std::string::npos;
         at = html.find("<img class=\"snapshot\"", at + 1)) {
        ++embedded;
    }
    EXPECT_EQ(embedded, kCameras - 1);
    EXPECT_NE(html.find("<tr><th>ONVIF cameras needing attention</th><td>3 of 20</td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("<table class=\"signatures\">"), std::string::npos);
    // Not one of the new passwords reaches the report.
    const std::string kept = test::FileText(folder / "passwords.csv");
    std::istringstream lines(kept.substr(kept.find('\n') + 1));
    std::size_t checked = 0;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, ',');) {
            fields.push_back(field);
        }
        ASSERT_EQ(fields.size(), 5u) << line;
        EXPECT_EQ(html.find(fields[3]), std::string::npos);
        ++checked;
    }
    EXPECT_EQ(checked, kCameras);
}

}  // namespace
}  // namespace nodequest
