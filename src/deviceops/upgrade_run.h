#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "deviceops/release_schedule.h"
#include "deviceops/upload_progress.h"
#include "deviceops/upload_worker.h"

namespace nodequest {

// Hears about an upgrade or configuration upload run. Progress and label calls come under the run's
// lock; status calls come from the device workers, the release and finish calls from the run's timer.
class UpgradeObserver : public UploadProgressSink {
  public:
    virtual void workerReleased(std::size_t index) = 0;
    virtual void statusChanged(std::size_t index, const std::string& status) = 0;
    virtual void credentialsRefused() = 0;
    virtual void runFinished(bool anyFinished) = 0;
};

struct UpgradeTarget {
    std::string ip;
    std::string port;
};

struct UpgradeRunSettings {
    UploadJob job;
    ExchangeForm form = UploadEngineForm();
    std::chrono::milliseconds tick{1000};          // the progress timer
    std::chrono::milliseconds completionWait{30};  // how long a tick waits for the released workers
    CatalogueLookup texts;
};

// One run over several devices (or one): a worker per device, released by the timer in batches of at most
// seven, the next batch only after every released worker has ended.
class UpgradeRun {
  public:
    UpgradeRun(std::vector<UpgradeTarget> targets, UpgradeRunSettings settings, UpgradeObserver& observer,
               Log& log);
    ~UpgradeRun();
    UpgradeRun(const UpgradeRun&) = delete;
    UpgradeRun& operator=(const UpgradeRun&) = delete;

    void wait();
    // No further batch is released; the devices already uploading finish their uploads.
    void stopReleasing() { m_stopReleasing.store(true); }
    // Set when any device's upload finished.
    bool succeeded() const;

  private:
    void runTimer();
    void release(std::size_t upTo);
    bool waitForReleased(std::size_t released);
    void work(std::size_t index);

    std::vector<UpgradeTarget> m_targets;
    UpgradeRunSettings m_settings;
    UpgradeObserver& m_observer;
    Log& m_log;
    UploadProgress m_progress;
    ReleaseSchedule m_schedule;
    std::vector<std::thread> m_workers;
    mutable std::mutex m_mutex;
    std::condition_variable m_workerEnded;
    std::size_t m_ended = 0;
    bool m_succeeded = false;
    std::atomic<bool> m_stopReleasing{false};
    std::thread m_timer;
};

}  // namespace nodequest
