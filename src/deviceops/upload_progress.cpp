/*
 * Serialises one run's progress bar, label and notices. Each public method holds the CLocker for
 * its whole call, so sink calls never overlap. Both step methods go through stepLocked, which
 * clamps the running position into 0 to 100 before reporting it.
 */
#include "deviceops/upload_progress.h"

#include <algorithm>

namespace nodequest {

constexpr int kProgressMax = 100;

void UploadProgress::stepLocked(int amount) {
    // A zero step reports no position, though stepAndLabel still sends its label.
    if (amount == 0) {
        return;
    }
    m_position = std::clamp(m_position + amount, 0, kProgressMax);
    m_sink.progressChanged(m_position);
}

void UploadProgress::step(int amount) {
    std::lock_guard guard(m_locker);
    stepLocked(amount);
}

void UploadProgress::stepAndLabel(int amount, std::string_view label) {
    std::lock_guard guard(m_locker);
    stepLocked(amount);
    m_sink.labelChanged(std::string(label));
}

void UploadProgress::notice(std::string_view text) {
    std::lock_guard guard(m_locker);
    m_sink.noticeShown(std::string(text));
}

int UploadProgress::position() {
    std::lock_guard guard(m_locker);
    return m_position;
}

}  // namespace nodequest
