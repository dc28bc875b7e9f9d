/*
 * Implements the upgrade observer by wrapping each report in a closure and queueing it onto the
 * context object's thread, where the matching UpgradeRunHandlers entry runs. Arguments are
 * captured by value, and strings are converted to QString before queueing, so no closure refers to
 * the caller's data after posting.
 */
#include "gui/queued_upgrade_observer.h"

#include <QMetaObject>

#include "gui/widget_texts.h"

namespace nodequest::gui {

void QueuedUpgradeObserver::post(std::function<void()> call) {
    // A queued invocation always runs later from the context's event loop, even when posted from
    // that same thread.
    QMetaObject::invokeMethod(m_context, std::move(call), Qt::QueuedConnection);
}

void QueuedUpgradeObserver::progressChanged(int position) {
    // The handler is copied into the closure, so the call needs nothing from this observer when it
    // runs.
    post([handle = m_handlers.progress, position] { handle(position); });
}

void QueuedUpgradeObserver::labelChanged(const std::string& text) {
    post([handle = m_handlers.label, text = ToQt(text)] { handle(text); });
}

void QueuedUpgradeObserver::noticeShown(const std::string& text) {
    post([handle = m_handlers.notice, text = ToQt(text)] { handle(text); });
}

void QueuedUpgradeObserver::workerReleased(std::size_t index) {
    post([handle = m_handlers.released, index] { handle(index); });
}

void QueuedUpgradeObserver::statusChanged(std::size_t index, const std::string& status) {
    post([handle = m_handlers.status, index, status = ToQt(status)] { handle(index, status); });
}

void QueuedUpgradeObserver::credentialsRefused() {
    // This handler takes no arguments, so it is posted as it stands.
    post(m_handlers.credentialsRefused);
}

void QueuedUpgradeObserver::runFinished(bool anyFinished) {
    post([handle = m_handlers.finished, anyFinished] { handle(anyFinished); });
}

}  // namespace nodequest::gui
