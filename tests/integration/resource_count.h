#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/process_resources.h"

namespace nodequest::testing_support {

// The threads and open descriptors of this process, to show that an operation leaves none behind.
struct ResourceCount {
    long threads = 0;
    long descriptors = 0;

    static ResourceCount now() {
        // ThreadSanitizer adds a helper thread of its own when the process first starts a thread; start
        // one before the first count so that helper is never taken for a thread left behind.
        static const bool helpersStarted = [] {
            std::thread([] {}).join();
            return true;
        }();
        (void)helpersStarted;
        return {test::ThreadCount(), test::OpenHandleCount()};
    }

    // Threads that were joined may take a moment to leave the task list; give them that moment.
    static ResourceCount settledTo(const ResourceCount& before) {
        ResourceCount current = now();
        for (int tries = 0;
             tries < 50 && (current.threads > before.threads || current.descriptors > before.descriptors);
             ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            current = now();
        }
        return current;
    }
};

// The threads and descriptors counted before are all there is once the operation has wound down.
inline void ExpectNothingLeftBehind(const ResourceCount& before) {
    const ResourceCount after = ResourceCount::settledTo(before);
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.descriptors, before.descriptors);
}

}  // namespace nodequest::testing_support
