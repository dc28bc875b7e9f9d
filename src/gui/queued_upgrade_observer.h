#pragma once

#include <QString>
#include <cstddef>
#include <functional>

#include "deviceops/upgrade_run.h"

class QObject;

namespace nodequest::gui {

// What a window does with an upgrade run's reports, on its own thread; every handler is set.
struct UpgradeRunHandlers {
    std::function<void(int position)> progress;
    std::function<void(const QString& text)> label;
    std::function<void(const QString& text)> notice;
    std::function<void(std::size_t index)> released;
    std::function<void(std::size_t index, const QString& status)> status;
    std::function<void()> credentialsRefused;
    std::function<void(bool anyFinished)> finished;
};

// Hands the reports of an upgrade run, which come from its timer and worker threads, to the context
// object's thread, in the order the run made them. The context outlives the run.
class QueuedUpgradeObserver : public UpgradeObserver {
  public:
    QueuedUpgradeObserver(QObject* context, UpgradeRunHandlers handlers)
        : m_context(context), m_handlers(std::move(handlers)) {}

    void progressChanged(int position) override;
    void labelChanged(const std::string& text) override;
    void noticeShown(const std::string& text) override;
    void workerReleased(std::size_t index) override;
    void statusChanged(std::size_t index, const std::string& status) override;
    void credentialsRefused() override;
    void runFinished(bool anyFinished) override;

  private:
    void post(std::function<void()> call);

    QObject* m_context;
    UpgradeRunHandlers m_handlers;
};

}  // namespace nodequest::gui
