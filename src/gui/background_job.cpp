#include "gui/background_job.h"

#include <QApplication>
#include <QCursor>

namespace nodequest::gui {

BackgroundJob::~BackgroundJob() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void BackgroundJob::start(QWidget* owner, std::function<void()> work, std::function<void()> finished) {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_running = true;
    m_thread = std::thread([this, owner, work = std::move(work), finished = std::move(finished)] {
        work();
        // The owner outlives the job (it refuses to close while running), so the end is always delivered.
        QMetaObject::invokeMethod(
            owner,
            [this, finished] {
                m_thread.join();
                m_running = false;
                finished();
            },
            Qt::QueuedConnection);
    });
}

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace nodequest::gui
