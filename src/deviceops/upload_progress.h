#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace nodequest {

// Receives the shared progress bar and status label of an upload run. Called with the run's lock held,
// so calls never overlap; a GUI forwards them to its own thread.
class UploadProgressSink {
  public:
    virtual ~UploadProgressSink() = default;
    virtual void progressChanged(int position) = 0;  // 0 to 100
    virtual void labelChanged(const std::string& text) = 0;
    virtual void noticeShown(const std::string& text) = 0;  // a notice the operator should see
};

// The guard around the shared progress bar and status label.
class CLocker {
  public:
    void lock() { m_section.lock(); }
    void unlock() { m_section.unlock(); }

  private:
    std::mutex m_section;
};

// The progress bar (0 to 100, steps beyond the end stop at 100) and status label that every device worker
// of one run changes, each change under the one lock.
class UploadProgress {
  public:
    explicit UploadProgress(UploadProgressSink& sink) : m_sink(sink) {}

    void step(int amount);
    void stepAndLabel(int amount, std::string_view label);
    void notice(std::string_view text);
    int position();

  private:
    void stepLocked(int amount);

    UploadProgressSink& m_sink;
    CLocker m_locker;
    int m_position = 0;
};

}  // namespace nodequest
