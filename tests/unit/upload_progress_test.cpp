/*
 * Tests UploadProgress, which adds steps to a position, holds it at 100 and reports each change to
 * its sink. Concurrent steps must still reach the sink one at a time and in order.
 */
#include "deviceops/upload_progress.h"

#include <gtest/gtest.h>

#include "support/progress_recorder.h"

#include <thread>
#include <vector>

namespace nodequest {
namespace {

TEST(UploadProgress, StepsStopAtTheEndAndZeroStepsAreSilent) {
    testing_support::ProgressRecorder sink;
    UploadProgress progress(sink);
    progress.stepAndLabel(10, "Verifying...");
    progress.step(0);
    progress.step(60);
    progress.step(60);
    // 10 + 60 + 60 would reach 130 but is reported as 100, and step(0) reports nothing, so there
    // are three positions.
    EXPECT_EQ(sink.positions, (std::vector<int>{10, 70, 100}));
    EXPECT_EQ(sink.labels, (std::vector<std::string>{"Verifying..."}));
}

TEST(UploadProgress, ConcurrentStepsAreNeitherLostNorInterleaved) {
    testing_support::ProgressRecorder sink;
    UploadProgress progress(sink);
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            for (int j = 0; j < 20; ++j) {
                progress.step(1);
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    // Four threads each make 20 one-unit steps. Every step must reach the sink once, giving
    // positions 1 to 80 in order, so adding a step and reporting it happen together.
    EXPECT_EQ(progress.position(), 80);
    ASSERT_EQ(sink.positions.size(), 80u);
    for (std::size_t i = 0; i < sink.positions.size(); ++i) {
        EXPECT_EQ(sink.positions[i], static_cast<int>(i) + 1);
    }
}

}  // namespace
}  // namespace nodequest
