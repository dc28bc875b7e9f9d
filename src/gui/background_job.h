#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <thread>

namespace nodequest::gui {

// One piece of work on its own thread while the window that started it stays responsive. The window
// learns of the end on its own thread. A window may only go away once the job has ended, because the
// work may be waiting for the window to ask the operator something.
class BackgroundJob {
  public:
    BackgroundJob() = default;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;
    ~BackgroundJob();

    bool running() const { return m_running; }
    // Runs `work` on a new thread; `finished` runs on the owner's thread after it.
    void start(QWidget* owner, std::function<void()> work, std::function<void()> finished);

  private:
    std::thread m_thread;
    bool m_running = false;
};

// The window shows that it is busy: a wait cursor over the application until the value goes away.
class BusyCursor {
  public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace nodequest::gui
