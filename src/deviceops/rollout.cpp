#include "deviceops/rollout.h"

#include "deviceops/device_commands.h"
#include "deviceops/upload_texts.h"

namespace nodequest {

// Turns the upload run's reports into the rollout's: each device's end of upload, the progress bar.
class Rollout::UploadWatch : public UpgradeObserver {
  public:
    UploadWatch(Rollout& rollout, std::vector<std::size_t> indexes)
        : m_rollout(rollout), m_indexes(std::move(indexes)) {}
    void progressChanged(int position) override { m_rollout.m_observer.uploadProgress(position); }
    void labelChanged(const std::string&) override {}
    void noticeShown(const std::string&) override {}
    void workerReleased(std::size_t index) override {
        m_rollout.update(m_indexes[index],
                         [](RolloutDevice& device) { device.step = RolloutStep::kUploading; });
    }
    void statusChanged(std::size_t index, const std::string& status) override {
        m_rollout.uploadEnded(m_indexes[index], status);
    }
    void credentialsRefused() override {}
    void runFinished(bool) override {}

  private:
    Rollout& m_rollout;
    std::vector<std::size_t> m_indexes;  // the rollout's index of each device of the upload run
};

const char* RolloutOutcomeText(RolloutOutcome outcome) {
    switch (outcome) {
        case RolloutOutcome::kUpgraded:
            return "upgraded";
        case RolloutOutcome::kAlreadyCurrent:
            return "already current";
        case RolloutOutcome::kUploadFailed:
            return "upload failed";
        case RolloutOutcome::kNotBack:
            return "not back";
        case RolloutOutcome::kOldVersion:
            return "old version";
        case RolloutOutcome::kCancelled:
            return "cancelled";
        case RolloutOutcome::kPending:
            break;
    }
    return "";
}

Rollout::Rollout(std::vector<UpgradeTarget> targets, RolloutSettings settings, RolloutObserver& observer,
                 Log& log)
    : m_settings(std::move(settings)), m_observer(observer), m_log(log) {
    for (const auto& target : targets) {
        RolloutDevice device;
        device.ip = target.ip;
        device.port = target.port;
        m_devices.push_back(device);
    }
    m_coordinator = std::thread(&Rollout::run, this);
}

Rollout::~Rollout() {
    cancel();
    wait();
}

void Rollout::cancel() {
    std::lock_guard lock(m_mutex);
    m_cancel = true;
    if (m_upgrade) {
        m_upgrade->stopReleasing();
    }
    m_cancelled.notify_all();
}

void Rollout::wait() {
    if (m_coordinator.joinable()) {
        m_coordinator.join();
    }
}

std::vector<RolloutDevice> Rollout::devices() const {
    std::lock_guard lock(m_mutex);
    return m_devices;
}

bool Rollout::allOnWantedVersion() const {
    std::lock_guard lock(m_mutex);
    for (const auto& device : m_devices) {
        if (device.outcome != RolloutOutcome::kUpgraded &&
            device.outcome != RolloutOutcome::kAlreadyCurrent) {
            return false;
        }
    }
    return true;
}

void Rollout::update(std::size_t index, const std::function<void(RolloutDevice&)>& change) {
    RolloutDevice changed;
    {
        std::lock_guard lock(m_mutex);
        change(m_devices[index]);
        changed = m_devices[index];
    }
    m_observer.deviceChanged(index, changed);
}

// Waits the time unless the run is cancelled first; false when it was.
bool Rollout::pause(std::chrono::milliseconds time) {
    std::unique_lock lock(m_mutex);
    return !m_cancelled.wait_for(lock, time, [this] { return m_cancel; });
}

std::string Rollout::readVersion(std::size_t index) const {
    const UploadJob& job = m_settings.upgrade.job;
    const DeviceLink link{m_devices[index].ip, m_devices[index].port, job.username,
                          job.password,        m_settings.readForm,   &m_log};
    std::string version = QueryFirmwareVersion(link);
    version.erase(version.find_last_not_of(" \t\r\n") + 1);  // devices end the value with a line break
    return version == "unknown" || version == "Unauthorized" ? std::string() : version;
}

void Rollout::run() {
    readVersions();
    uploadStale();
    std::vector<std::thread> waiters;
    {
        std::lock_guard lock(m_mutex);
        waiters.swap(m_waiters);
    }
    for (auto& waiter : waiters) {
        waiter.join();
    }
    for (std::size_t index = 0; index < m_devices.size(); ++index) {
        if (devices()[index].outcome == RolloutOutcome::kPending) {
            update(index, [](RolloutDevice& device) {
                device.outcome = RolloutOutcome::kCancelled;
                device.step = RolloutStep::kDone;
            });
        }
    }
    m_observer.rolloutFinished();
}

void Rollout::readVersions() {
    std::vector<std::thread> readers;
    for (std::size_t index = 0; index < m_devices.size(); ++index) {
        readers.emplace_back([this, index] {
            const std::string version = readVersion(index);
            const bool current = !version.empty() && version == m_settings.wantedVersion;
            update(index, [&](RolloutDevice& device) {
                device.before = version;
                if (current) {
                    device.after = version;
                    device.outcome = RolloutOutcome::kAlreadyCurrent;
                    device.step = RolloutStep::kDone;
                }
            });
        });
    }
    for (auto& reader : readers) {
        reader.join();
    }
}

void Rollout::uploadStale() {
    std::vector<UpgradeTarget> targets;
    std::vector<std::size_t> indexes;
    {
        std::lock_guard lock(m_mutex);
        if (m_cancel) {
            return;
        }
        for (std::size_t index = 0; index < m_devices.size(); ++index) {
            if (m_devices[index].outcome == RolloutOutcome::kPending) {
                targets.push_back({m_devices[index].ip, m_devices[index].port});
                indexes.push_back(index);
            }
        }
    }
    if (targets.empty()) {
        return;
    }
    UploadWatch watch(*this, indexes);
    {
        std::lock_guard lock(m_mutex);
        m_upgrade = std::make_unique<UpgradeRun>(targets, m_settings.upgrade, watch, m_log);
    }
    m_upgrade->wait();
    std::lock_guard lock(m_mutex);
    m_upgrade.reset();
}

void Rollout::uploadEnded(std::size_t index, const std::string& status) {
    if (status != m_settings.upgrade.texts(upload_text::kUploadFinished)) {
        update(index, [&](RolloutDevice& device) {
            device.outcome = RolloutOutcome::kUploadFailed;
            device.step = RolloutStep::kDone;
            device.detail = status;
        });
        return;
    }
    update(index, [](RolloutDevice& device) { device.step = RolloutStep::kRestarting; });
    std::lock_guard lock(m_mutex);
    m_waiters.emplace_back(&Rollout::awaitRestart, this, index);
}

void Rollout::awaitRestart(std::size_t index) {
    const auto deadline = std::chrono::steady_clock::now() + m_settings.rebootTimeout;
    bool wasSilent = false;
    std::string lastAnswer;
    RolloutOutcome outcome = RolloutOutcome::kPending;
    while (outcome == RolloutOutcome::kPending && pause(m_settings.pollInterval)) {
        const std::string version = readVersion(index);
        lastAnswer = version;
        wasSilent = wasSilent || version.empty();
        if (version == m_settings.wantedVersion) {
            outcome = RolloutOutcome::kUpgraded;
        } else if (!version.empty() && wasSilent) {
            outcome = RolloutOutcome::kOldVersion;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            outcome = lastAnswer.empty() ? RolloutOutcome::kNotBack : RolloutOutcome::kOldVersion;
        }
    }
    if (outcome == RolloutOutcome::kPending) {
        return;  // cancelled: the run's end marks it
    }
    update(index, [&](RolloutDevice& device) {
        device.after = lastAnswer;
        device.outcome = outcome;
        device.step = RolloutStep::kDone;
    });
}

}  // namespace nodequest
