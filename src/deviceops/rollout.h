#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "deviceops/upgrade_run.h"

namespace nodequest {

// Where a device of a rollout ended. Pending while its version is read, its file uploads or it restarts;
// cancelled when the operator stopped the run before the device was done.
enum class RolloutOutcome {
    kPending,
    kUpgraded,
    kAlreadyCurrent,
    kUploadFailed,
    kNotBack,
    kOldVersion,
    kCancelled
};

// "upgraded", "already current", "upload failed", "not back", "old version", "cancelled"; "" for pending.
const char* RolloutOutcomeText(RolloutOutcome outcome);

// What a rollout is doing with a device while it is pending.
enum class RolloutStep { kReading, kUploading, kRestarting, kDone };

struct RolloutDevice {
    std::string ip;
    std::string port;
    std::string before;  // the version read first, "" when none could be read
    std::string after;   // the version read after the restart, "" when none
    RolloutOutcome outcome = RolloutOutcome::kPending;
    RolloutStep step = RolloutStep::kReading;
    std::string detail;  // the device's own text when the upload failed
};

// Hears of every change of a device and of the run's end, on the rollout's threads.
class RolloutObserver {
  public:
    virtual ~RolloutObserver() = default;
    virtual void deviceChanged(std::size_t index, const RolloutDevice& device) = 0;
    virtual void uploadProgress(int position) = 0;  // 0 to 100, the upload run's bar
    virtual void rolloutFinished() = 0;
};

struct RolloutSettings {
    UpgradeRunSettings upgrade;  // the file, the credentials and the run's texts
    std::string wantedVersion;
    std::chrono::milliseconds rebootTimeout = std::chrono::minutes(10);
    std::chrono::milliseconds pollInterval = std::chrono::seconds(5);
    ExchangeForm readForm = CommandWorkerForm();
};

// A firmware rollout with read-back: reads every device's version, leaves those already on the wanted
// version alone, upgrades the others with one upgrade run (seven at a time), then reads each upgraded
// device's version every poll interval until it is back on the wanted version or the reboot timeout
// has passed since its upload. A device that answers again after being silent, on another version, is
// still on the old version; one that never answers again is not back.
class Rollout {
  public:
    Rollout(std::vector<UpgradeTarget> targets, RolloutSettings settings, RolloutObserver& observer,
            Log& log);
    ~Rollout();
    Rollout(const Rollout&) = delete;
    Rollout& operator=(const Rollout&) = delete;

    // Stops the run: no further upload starts (one under way finishes) and no device is waited for.
    void cancel();
    void wait();
    std::vector<RolloutDevice> devices() const;
    // True when every device ended on the wanted version.
    bool allOnWantedVersion() const;

  private:
    class UploadWatch;
    void run();
    void readVersions();
    void uploadStale();
    void uploadEnded(std::size_t index, const std::string& status);
    void awaitRestart(std::size_t index);
    std::string readVersion(std::size_t index) const;
    void update(std::size_t index, const std::function<void(RolloutDevice&)>& change);
    bool pause(std::chrono::milliseconds time);

    RolloutSettings m_settings;
    RolloutObserver& m_observer;
    Log& m_log;
    mutable std::mutex m_mutex;
    std::condition_variable m_cancelled;
    bool m_cancel = false;
    std::vector<RolloutDevice> m_devices;
    std::unique_ptr<UpgradeRun> m_upgrade;
    std::vector<std::thread> m_waiters;
    std::thread m_coordinator;
};

}  // namespace nodequest
