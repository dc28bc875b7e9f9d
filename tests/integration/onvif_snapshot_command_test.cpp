// nodequest-cli onvif snapshot against simulated ONVIF cameras on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "integration/upload_fixtures.h"
#include "sim/fault_peer.h"
#include "sim/onvif_device_service.h"
#include "sim/onvif_fleet.h"
#include "support/file_text.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

// Twenty cameras; the one at index 7 serves an HTML page instead of a picture.
constexpr std::size_t kCameras = 20;
constexpr std::size_t kBroken = 7;

class OnvifSnapshotCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<sim::OnvifSimCamera> cameras = sim::GenerateOnvifCameras(kCameras, "127.0.0.1", 500);
        for (std::size_t index = 0; index < cameras.size(); ++index) {
            cameras[index].address = "127.0.0.1";
            cameras[index].password = "secret";
            cameras[index].digestOnly = index % 3 == 1;
            cameras[index].brokenSnapshot = index == kBroken ? "html" : "";
            services.push_back(std::make_unique<sim::OnvifDeviceService>(cameras[index]));
            ASSERT_TRUE(services.back()->start());
        }
        std::filesystem::remove_all(outDir);
        std::filesystem::create_directories(outDir);
    }
    void TearDown() override { std::filesystem::remove_all(outDir); }

    std::string target(std::size_t index) const {
        return "127.0.0.1:" + std::to_string(services[index]->port());
    }

    // SplitWords splits on spaces, so an argument containing a space would become several
    // arguments.
    test::CommandResult run(const std::string& arguments) const {
        return test::RunProgram(
            test::SplitWords(std::string(NODEQUEST_CLI_PATH) + " onvif snapshot " + arguments));
    }

    std::vector<std::unique_ptr<sim::OnvifDeviceService>> services;
    // The process number in the name keeps test processes running in parallel from sharing one
    // folder.
    std::filesystem::path outDir = std::filesystem::path(::testing::TempDir()) /
                                   ("nodequest-snapshots-" + std::to_string(test::ProcessNumber()));
};

TEST_F(OnvifSnapshotCommand, SavesEveryCamerasPictureButTheBrokenOnesByMacFromTheDevicesFile) {
    auto devices = nlohmann::json::array();
    for (std::size_t index = 0; index < services.size(); ++index) {
        // trigger_port carries the device service's port, and mac decides the file name.
        devices.push_back({{"ip", "127.0.0.1"},
                           {"trigger_port", std::to_string(services[index]->port())},
                           {"mac", services[index]->camera().mac},
                           {"proj", "ONVIF"},
                           {"source", "onvif"}});
    }
    const testing_support::TempFile devicesFile("snapshot_devices.json", devices.dump());
    const test::CommandResult result = run("--user admin --password secret --format json --out-dir " +
                                           outDir.string() + " --devices " + devicesFile.path());
    // Exit status 1 because one camera was not saved.
    EXPECT_EQ(result.status, 1) << result.output << result.errors;
    const nlohmann::json rows = nlohmann::json::parse(result.output);
    // One row per devices entry, in the file's order.
    ASSERT_EQ(rows.size(), kCameras);
    std::set<std::string> pictures;
    for (std::size_t index = 0; index < kCameras; ++index) {
        const nlohmann::json& row = rows[index];
        EXPECT_EQ(row.at("ip"), "127.0.0.1");
        if (index == kBroken) {
            EXPECT_EQ(row.at("outcome"), "not a JPEG: starts with <html><b") << row.dump();
            EXPECT_TRUE(row.at("file").is_null());
            continue;
        }
        EXPECT_EQ(row.at("outcome"), "saved") << row.dump();
        std::string name = services[index]->camera().mac + ".jpg";
        // The MAC's colons become dashes, e.g. 00:40:8C:00:00:02 is saved as
        // 00-40-8C-00-00-02.jpg.
        std::replace(name.begin(), name.end(), ':', '-');
        const std::filesystem::path file = outDir / name;
        EXPECT_EQ(row.at("file"), file.string());
        const std::string bytes = test::FileText(file);
        // The file starts with the JPEG start-of-image bytes FF D8.
        EXPECT_EQ(bytes.rfind("\xFF\xD8", 0), 0u) << name;
        pictures.insert(bytes);
    }
    // The set of file contents proves that the 19 saved pictures are all different.
    EXPECT_EQ(pictures.size(), kCameras - 1) << "each camera its own picture";
    // Exactly 19 entries are in the folder: none for the broken camera and no leftover temporary
    // file.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(outDir), std::filesystem::directory_iterator()),
        static_cast<long>(kCameras - 1))
        << "nothing written for the broken camera, no temporary file left";
    // The password never appears in the output.
    EXPECT_EQ(result.output.find("secret"), std::string::npos);
}

TEST_F(OnvifSnapshotCommand, NamesByAddressWithoutMacAndSucceedsOnlyWhenAllAreSaved) {
    // target(0) is given twice; its second picture gets a -2 suffix rather than overwriting the
    // first.
    const test::CommandResult good = run("--user admin --password secret --out-dir " + outDir.string() + " " +
                                         target(0) + " " + target(1) + " " + target(0));
    ASSERT_EQ(good.status, 0) << good.output << good.errors;
    // Without a MAC the name is address_port.
    const std::string first = "127.0.0.1_" + std::to_string(services[0]->port());
    for (const std::string& name :
         {first + ".jpg", first + "-2.jpg", "127.0.0.1_" + std::to_string(services[1]->port()) + ".jpg"}) {
        EXPECT_TRUE(std::filesystem::exists(outDir / name)) << name;
        // Table output is tab-separated: target, outcome, then the saved path.
        EXPECT_NE(good.output.find("\tsaved\t" + (outDir / name).string()), std::string::npos) << good.output;
    }

    const test::CommandResult wrong =
        run("--user admin --password wrong --format json --out-dir " + outDir.string() + " " + target(2));
    // A wrong password gives status 1 and an outcome starting with "refused: ".
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(nlohmann::json::parse(wrong.output)[0].at("outcome").get<std::string>().rfind("refused: ", 0),
              0u)
        << wrong.output;
}

TEST_F(OnvifSnapshotCommand, AFolderThatCannotTakeThePicturesSendsNothing) {
    // A silent listener that counts connections shows that the folder is checked before any camera
    // is contacted.
    sim::FaultPeer listener({"127.0.0.1", 0, sim::PeerFault::kSilent, ""});
    ASSERT_TRUE(listener.start());
    const std::string camera = "127.0.0.1:" + std::to_string(listener.port());
    const testing_support::TempFile notAFolder("snapshot_not_a_folder", "x");
    // Both a folder that does not exist and a path to an ordinary file are rejected.
    for (const std::string& folder : {(outDir / "missing").string(), notAFolder.path()}) {
        const test::CommandResult result = run("--out-dir " + folder + " " + camera);
        // Status 2 is a usage error; the message names the option and the folder.
        EXPECT_EQ(result.status, 2) << result.output << result.errors;
        EXPECT_NE(result.errors.find("--out-dir " + folder + ": not a folder"), std::string::npos)
            << result.errors;
    }
    EXPECT_EQ(listener.connections(), 0u);
}

}  // namespace
}  // namespace nodequest
