#include "deviceops/upgrade_run.h"

namespace nodequest {

constexpr int kCompleteStep = 100;

UpgradeRun::UpgradeRun(std::vector<UpgradeTarget> targets, UpgradeRunSettings settings,
                       UpgradeObserver& observer, Log& log)
    : m_targets(std::move(targets)),
      m_settings(std::move(settings)),
      m_observer(observer),
      m_log(log),
      m_progress(observer),
      m_schedule(m_targets.size()) {
    m_settings.job.severalDevices = m_targets.size() > 1;
    m_timer = std::thread(&UpgradeRun::runTimer, this);
}

UpgradeRun::~UpgradeRun() {
    wait();
}

void UpgradeRun::wait() {
    if (m_timer.joinable()) {
        m_timer.join();
    }
}

bool UpgradeRun::succeeded() const {
    std::lock_guard lock(m_mutex);
    return m_succeeded;
}

void UpgradeRun::runTimer() {
    while (!m_schedule.finished()) {
        std::this_thread::sleep_for(m_settings.tick);
        if (m_stopReleasing.load()) {
            break;
        }
        const std::size_t released = m_schedule.releasedCount();
        release(released);
        m_schedule.batchEnded(waitForReleased(released));
    }
    for (std::thread& worker : m_workers) {
        worker.join();
    }
    m_progress.step(kCompleteStep);
    m_observer.runFinished(succeeded());
}

void UpgradeRun::release(std::size_t upTo) {
    for (std::size_t index = m_workers.size(); index < upTo; ++index) {
        m_observer.workerReleased(index);
        m_workers.emplace_back(&UpgradeRun::work, this, index);
    }
}

bool UpgradeRun::waitForReleased(std::size_t released) {
    std::unique_lock lock(m_mutex);
    return m_workerEnded.wait_for(lock, m_settings.completionWait, [&] { return m_ended >= released; });
}

void UpgradeRun::work(std::size_t index) {
    THttpConnect record;
    record.multi = m_targets.size() > 1 ? 1 : 0;
    record.deviceCount = static_cast<unsigned>(m_targets.size());
    record.dialog = &m_progress;
    record.form = m_settings.form;
    record.texts = m_settings.texts;
    record.log = &m_log;
    const UpgradeTarget& target = m_targets[index];
    const UploadWorkerOutcome outcome = RunUploadWorker(m_settings.job, record, target.ip, target.port);
    if (outcome.credentialsRefused) {
        m_observer.credentialsRefused();
    }
    m_observer.statusChanged(index, outcome.text);
    std::lock_guard lock(m_mutex);
    m_succeeded = m_succeeded || outcome.finished;
    ++m_ended;
    m_workerEnded.notify_all();
}

}  // namespace nodequest
