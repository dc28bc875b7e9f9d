#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "deviceops/upgrade_run.h"
#include "deviceops/upload_texts.h"
#include "integration/cgi_fleet.h"
#include "integration/loopback_helpers.h"
#include "integration/resource_count.h"
#include "integration/upload_fixtures.h"

namespace nodequest {
namespace {

using testing_support::CgiFleet;
using testing_support::ExpectNothingLeftBehind;
using testing_support::PatternBytes;
using testing_support::ResourceCount;
using testing_support::Sha256Hex;
using testing_support::TempFile;
using testing_support::WhyADropMidUploadIsNotSeen;

// Keeps what the run reported, in the order it happened.
class RunRecorder : public UpgradeObserver {
  public:
    void progressChanged(int position) override { m_position = position; }
    void labelChanged(const std::string&) override {}
    void noticeShown(const std::string&) override {}
    void workerReleased(std::size_t index) override { event("release", index); }
    void statusChanged(std::size_t index, const std::string& status) override {
        event("end", index);
        std::lock_guard lock(m_mutex);
        m_statuses[index] = status;
    }
    void credentialsRefused() override { event("refused", 0); }
    void runFinished(bool anyFinished) override {
        std::lock_guard lock(m_mutex);
        m_finished = anyFinished;
        m_finishCalls++;
    }

    std::vector<std::pair<std::string, std::size_t>> events() {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    std::map<std::size_t, std::string> statuses() {
        std::lock_guard lock(m_mutex);
        return m_statuses;
    }
    int m_position = 0;
    bool m_finished = false;
    int m_finishCalls = 0;

  private:
    void event(const char* kind, std::size_t index) {
        std::lock_guard lock(m_mutex);
        m_events.emplace_back(kind, index);
    }
    std::mutex m_mutex;
    std::vector<std::pair<std::string, std::size_t>> m_events;
    std::map<std::size_t, std::string> m_statuses;
};

class UpgradeRunTest : public ::testing::Test {
  protected:
    UpgradeRunSettings settings(UploadKind kind, const std::string& path, const std::string& name) {
        UpgradeRunSettings settings;
        std::string error;
        settings.job.kind = kind;
        settings.job.username = "Admin";
        settings.job.password = "9317";
        settings.job.file = UploadFile::Open(path, error);
        EXPECT_TRUE(settings.job.file) << error;
        settings.job.fileName = name;
        settings.form.wait = std::chrono::milliseconds(50);
        settings.tick = std::chrono::milliseconds(20);
        settings.texts = LookupIn(m_catalogue);
        return settings;
    }
    std::vector<UpgradeTarget> targets() {
        std::vector<UpgradeTarget> targets;
        for (const auto* server : m_servers) {
            targets.push_back({"127.0.0.1", std::to_string(server->port())});
        }
        return targets;
    }
    sim::CgiServer& add(sim::CgiDeviceConfig config = {}) {
        m_servers.push_back(&m_fleet.add(std::move(config)));
        return *m_servers.back();
    }
    std::map<std::size_t, std::string> run(UpgradeRunSettings settings, RunRecorder& recorder) {
        UpgradeRun upgrade(targets(), std::move(settings), recorder, m_fleet.log());
        upgrade.wait();
        EXPECT_EQ(upgrade.succeeded(), recorder.m_finished);
        return recorder.statuses();
    }

    CgiFleet m_fleet;
    MessageCatalogue m_catalogue;
    std::vector<sim::CgiServer*> m_servers;
};

TEST_F(UpgradeRunTest, TenDevicesSevenFirstTheRestAfterAllSevenEnded) {
    const std::string bytes = PatternBytes(150000);
    const TempFile file("uImage", bytes);
    for (int i = 0; i < 10; ++i) {
        sim::CgiDeviceConfig config;
        config.answerDelay = std::chrono::milliseconds(i == 3 ? 400 : 50);  // one straggler holds the batch
        add(config);
    }
    RunRecorder recorder;
    const auto statuses = run(settings(UploadKind::Firmware, file.path(), "uImage"), recorder);

    const auto events = recorder.events();
    ASSERT_EQ(events.size(), 20u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(events[i], std::make_pair(std::string("release"), i));
    }
    std::size_t firstLateRelease = 0;
    std::size_t endsBefore = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].first == "release" && events[i].second == 7) {
            firstLateRelease = i;
            break;
        }
        endsBefore += events[i].first == "end" ? 1 : 0;
    }
    EXPECT_EQ(endsBefore, 7u) << "the last three started before the first seven ended";
    ASSERT_EQ(statuses.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(statuses.at(i), "Upload finished!");
        const auto uploads = m_servers[i]->uploads();
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].sha256, Sha256Hex(bytes));
    }
    EXPECT_GT(firstLateRelease, 7u);
    EXPECT_TRUE(recorder.m_finished);
    EXPECT_EQ(recorder.m_finishCalls, 1);
    EXPECT_EQ(recorder.m_position, 100);
}

struct DeviceCase {
    std::string platform;
    sim::UploadFault fault;
};

struct RunCase {
    const char* name;
    UploadKind kind;
    std::string fileName;
    std::vector<DeviceCase> devices;
    std::vector<std::string> statuses;
    std::vector<std::string> uploadPaths;  // per device, "" when nothing arrived
};

class UpgradeRunCases : public UpgradeRunTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(UpgradeRunCases, EveryDeviceGetsItsOwnOutcome) {
    const RunCase& c = GetParam();
    const TempFile file(c.fileName, PatternBytes(400000));
    for (const DeviceCase& device : c.devices) {
        if (const std::string why = WhyADropMidUploadIsNotSeen(device.fault); !why.empty()) {
            GTEST_SKIP() << why;
        }
        sim::CgiDeviceConfig config;
        config.platform = device.platform;
        config.uploadFault = device.fault;
        add(config);
    }
    RunRecorder recorder;
    const auto statuses = run(settings(c.kind, file.path(), c.fileName), recorder);
    for (std::size_t i = 0; i < c.devices.size(); ++i) {
        EXPECT_EQ(statuses.at(i), c.statuses[i]) << "device " << i;
        const auto uploads = m_servers[i]->uploads();
        EXPECT_EQ(uploads.empty() ? std::string() : uploads[0].path, c.uploadPaths[i]) << "device " << i;
    }
    bool anyFinished = false;
    for (const auto& status : c.statuses) {
        anyFinished = anyFinished || status == "Upload finished!";
    }
    EXPECT_EQ(recorder.m_finished, anyFinished);
}

constexpr const char* kFirmwareCgi = "/cgi-bin/admin/firmwareupgrade.cgi";
constexpr const char* kUploadCgi = "/cgi-bin/upload.cgi";
constexpr const char* kRestoreCgi = "/cgi-bin/admin/restore.cgi";
const sim::UploadFault kNoFault = sim::UploadFault::None;

INSTANTIATE_TEST_SUITE_P(
    All, UpgradeRunCases,
    ::testing::Values(
        RunCase{"MainFileOnOldFirmware",
                UploadKind::Firmware,
                "main_2015.bin",
                {{"S266", kNoFault}, {"Unkown type", kNoFault}, {"S288", kNoFault}},
                {"Upload finished!", "FW is too old.", "Upload finished!"},
                {kFirmwareCgi, "", kFirmwareCgi}},
        RunCase{"VariantFromProbe",
                UploadKind::Firmware,
                "uImage",
                {{"Unkown type", kNoFault}, {"S266", kNoFault}},
                {"Upload finished!", "Upload finished!"},
                {kUploadCgi, kFirmwareCgi}},
        RunCase{"OneDeviceTooOldGetsTheMessage",
                UploadKind::Firmware,
                "module_a.bin",
                {{"X1", kNoFault}},
                {"FW ver. is too old to upload module.bin / switch.bin / main.bin."},
                {""}},
        RunCase{"DroppedConnection",
                UploadKind::Firmware,
                "uImage",
                {{"S266", kNoFault}, {"S266", sim::UploadFault::CloseMidUpload}, {"S266", kNoFault}},
                {"Upload finished!", "Upload failed!", "Upload finished!"},
                {kFirmwareCgi, "", kFirmwareCgi}},
        RunCase{"ConfigRefusedAmongSeveral",
                UploadKind::Configuration,
                "config_file_cam1",
                {{"Unkown type", kNoFault}, {"S266", kNoFault}, {"X1", kNoFault}},
                {"Upload failed!", "Upload finished!", "Upload finished!"},
                {"", kRestoreCgi, kRestoreCgi}},
        RunCase{"ConfigRefusedAlone",
                UploadKind::Configuration,
                "config_file_cam1",
                {{"Unkown type", kNoFault}},
                {"Login failed!"},
                {""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The device's reset reaches its worker while the file is still going out; the others share the run.
TEST_F(UpgradeRunTest, DeviceResettingMidUploadFailsAloneAndLeavesNothingBehind) {
    const std::string bytes = PatternBytes(4000000);
    const TempFile file("uImage", bytes);
    for (int i = 0; i < 4; ++i) {
        sim::CgiDeviceConfig config;
        config.uploadFault = i == 1 ? sim::UploadFault::ResetMidUpload : sim::UploadFault::None;
        add(config);
    }
    const ResourceCount before = ResourceCount::now();
    RunRecorder recorder;
    std::map<std::size_t, std::string> statuses;
    const double seconds = testing::SecondsTaken(
        [&] { statuses = run(settings(UploadKind::Firmware, file.path(), "uImage"), recorder); });
    std::printf("[ fault    ] device %-26s ended after %.2f s\n", "resets mid-upload", seconds);
    EXPECT_LT(seconds, 3.0);
    ExpectNothingLeftBehind(before);
    ASSERT_EQ(statuses.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto uploads = m_servers[i]->uploads();
        if (i == 1) {
            EXPECT_EQ(statuses.at(i), "Upload failed!");
            EXPECT_TRUE(uploads.empty());
            continue;
        }
        EXPECT_EQ(statuses.at(i), "Upload finished!");
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].size, bytes.size());
        EXPECT_EQ(uploads[0].sha256, Sha256Hex(bytes));
    }
    EXPECT_TRUE(recorder.m_finished);
}

TEST_F(UpgradeRunTest, RefusedCredentialsAreLoginFailures) {
    const TempFile file("uImage", "abc");
    sim::CgiDeviceConfig config;
    config.rejectCredentials = true;
    add(config);
    add(config);
    RunRecorder recorder;
    const auto statuses = run(settings(UploadKind::Firmware, file.path(), "uImage"), recorder);
    EXPECT_EQ(statuses.at(0), "Login failed!");
    EXPECT_EQ(statuses.at(1), "Login failed!");
    EXPECT_FALSE(recorder.m_finished);
}

TEST_F(UpgradeRunTest, NoDevicesFinishesAtOnce) {
    const TempFile file("uImage", "abc");
    RunRecorder recorder;
    run(settings(UploadKind::Firmware, file.path(), "uImage"), recorder);
    EXPECT_EQ(recorder.m_finishCalls, 1);
    EXPECT_FALSE(recorder.m_finished);
}

}  // namespace
}  // namespace nodequest
