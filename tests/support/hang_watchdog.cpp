// Linked into every test program: a test that runs far past any test's need is named and the program
// ends, so a hang costs minutes and says where it is, instead of the whole run's timeout without a name.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The slowest test takes well under a minute, even under Wine or a sanitizer.
constexpr std::chrono::minutes kPatience(5);

class HangWatchdog : public testing::EmptyTestEventListener {
  public:
    HangWatchdog() : m_thread([this] { watch(); }) {}
    ~HangWatchdog() override {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

    void OnTestStart(const testing::TestInfo& test) override {
        std::lock_guard lock(m_mutex);
        m_running = std::string(test.test_suite_name()) + "." + test.name();
        m_since = std::chrono::steady_clock::now();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        std::lock_guard lock(m_mutex);
        m_running.clear();
    }

  private:
    void watch() {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            m_changed.wait_for(lock, std::chrono::seconds(1));
            if (!m_running.empty() && std::chrono::steady_clock::now() - m_since > kPatience) {
                std::fprintf(stderr, "\n[ HANG     ] %s still running after %lld s; the test program stops\n",
                             m_running.c_str(), static_cast<long long>(kPatience / std::chrono::seconds(1)));
                std::fflush(stderr);
                std::fflush(stdout);
                std::_Exit(EXIT_FAILURE);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    std::string m_running;
    std::chrono::steady_clock::time_point m_since;
    std::thread m_thread;
};

// GoogleTest owns its listeners and deletes them when the program ends, which ends the watch.
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new HangWatchdog);
    return true;
}();

}  // namespace
