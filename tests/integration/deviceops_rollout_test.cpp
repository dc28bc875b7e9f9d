// The firmware rollout with read-back against simulated devices on loopback that restart after an upgrade.
#include "deviceops/rollout.h"

#include <gtest/gtest.h>

#include <thread>

#include "deviceops/upload_texts.h"
#include "integration/cgi_fleet.h"
#include "integration/upload_fixtures.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;
using testing_support::CgiFleet;
using testing_support::TempFile;

// Keeps every change and the end of the run.
class RecordingObserver : public RolloutObserver {
  public:
    void deviceChanged(std::size_t index, const RolloutDevice& device) override {
        std::lock_guard lock(m_mutex);
        m_changes.emplace_back(index, device);
    }
    void uploadProgress(int) override {}
    void rolloutFinished() override {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    bool reached(std::size_t index, RolloutStep step) const {
        std::lock_guard lock(m_mutex);
        for (const auto& [changed, device] : m_changes) {
            if (changed == index && device.step == step) {
                return true;
            }
        }
        return false;
    }
    bool finished() const {
        std::lock_guard lock(m_mutex);
        return m_finished;
    }

  private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::size_t, RolloutDevice>> m_changes;
    bool m_finished = false;
};

sim::CgiDeviceConfig restarting(std::chrono::milliseconds time,
                                std::map<std::string, std::string> versions = {}) {
    sim::CgiDeviceConfig config;
    config.firmware = "V1.0.0";
    config.reboot = {true, time, std::move(versions)};
    return config;
}

RolloutSettings settingsFor(const TempFile& file) {
    static const MessageCatalogue catalogue;
    RolloutSettings settings;
    std::string error;
    settings.upgrade.job.file = UploadFile::Open(file.path(), error);
    settings.upgrade.job.username = "Admin";
    settings.upgrade.job.password = "9317";
    settings.upgrade.job.fileName = FileNameOf(file.path());
    settings.upgrade.texts = LookupIn(catalogue);
    settings.upgrade.tick = 50ms;
    settings.wantedVersion = "V2.0.0";
    settings.pollInterval = 50ms;
    settings.rebootTimeout = 2s;
    return settings;
}

std::vector<UpgradeTarget> targetsOf(const std::vector<sim::CgiServer*>& devices) {
    std::vector<UpgradeTarget> targets;
    for (const auto* device : devices) {
        targets.push_back({"127.0.0.1", std::to_string(device->port())});
    }
    return targets;
}

TEST(Rollout, EachDeviceEndsWithWhatItsVersionSays) {
    CgiFleet fleet;
    sim::CgiDeviceConfig current;
    current.firmware = "V2.0.0";
    sim::CgiDeviceConfig refusing = restarting(100ms);
    refusing.uploadFault = sim::UploadFault::InvalidFile;
    const std::vector<sim::CgiServer*> devices = {
        &fleet.add(current),
        &fleet.add(restarting(200ms)),                             // the version string in the file
        &fleet.add(restarting(200ms, {{"fw_V2.bin", "V1.5.0"}})),  // the file name's version
        &fleet.add(refusing),
    };
    const TempFile file("fw_V2.bin", "image header\nrelease V2.0.0\n" + std::string(40000, '\x5a'));
    RecordingObserver observer;
    Rollout rollout(targetsOf(devices), settingsFor(file), observer, fleet.log());
    rollout.wait();
    const auto ended = rollout.devices();
    ASSERT_EQ(ended.size(), 4u);
    const struct {
        RolloutOutcome outcome;
        std::string before, after;
    } expected[] = {{RolloutOutcome::kAlreadyCurrent, "V2.0.0", "V2.0.0"},
                    {RolloutOutcome::kUpgraded, "V1.0.0", "V2.0.0"},
                    {RolloutOutcome::kOldVersion, "V1.0.0", "V1.5.0"},
                    {RolloutOutcome::kUploadFailed, "V1.0.0", ""}};
    for (std::size_t index = 0; index < ended.size(); ++index) {
        EXPECT_STREQ(RolloutOutcomeText(ended[index].outcome), RolloutOutcomeText(expected[index].outcome))
            << index;
        EXPECT_EQ(ended[index].before, expected[index].before) << index;
        EXPECT_EQ(ended[index].after, expected[index].after) << index;
        EXPECT_EQ(ended[index].step, RolloutStep::kDone) << index;
    }
    EXPECT_NE(ended[3].detail, "");
    EXPECT_TRUE(devices[0]->uploads().empty()) << "a current device gets no upload";
    EXPECT_EQ(devices[1]->firmware(), "V2.0.0");
    EXPECT_FALSE(rollout.allOnWantedVersion());
    EXPECT_TRUE(observer.finished());
    EXPECT_TRUE(observer.reached(1, RolloutStep::kRestarting));
}

TEST(Rollout, CancelStopsWaitingForDevicesThatRestart) {
    CgiFleet fleet;
    const std::vector<sim::CgiServer*> devices = {&fleet.add(restarting(1h))};
    const TempFile file("fw.bin", "V2.0.0");
    RolloutSettings settings = settingsFor(file);
    settings.rebootTimeout = 1h;
    RecordingObserver observer;
    Rollout rollout(targetsOf(devices), settings, observer, fleet.log());
    for (int round = 0; round < 2000 && !observer.reached(0, RolloutStep::kRestarting); ++round) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(observer.reached(0, RolloutStep::kRestarting));
    rollout.cancel();
    rollout.wait();
    EXPECT_EQ(rollout.devices()[0].outcome, RolloutOutcome::kCancelled);
    EXPECT_EQ(devices[0]->uploads().size(), 1u) << "the upload under way finished";
}

}  // namespace
}  // namespace nodequest
