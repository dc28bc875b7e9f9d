#include "deviceops/release_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace nodequest {
namespace {

// Drives the schedule as the timer does; `endsAfterTicks` says how many ticks a released batch needs.
std::vector<std::size_t> releasedPerTick(std::size_t devices, int endsAfterTicks) {
    ReleaseSchedule schedule(devices);
    std::vector<std::size_t> released;
    int ticksSinceRelease = 0;
    std::size_t last = 0;
    while (!schedule.finished() && released.size() < 1000) {
        const std::size_t now = schedule.releasedCount();
        ticksSinceRelease = now == last ? ticksSinceRelease + 1 : 1;
        last = now;
        released.push_back(now);
        schedule.batchEnded(ticksSinceRelease >= endsAfterTicks);
    }
    return released;
}

TEST(ReleaseSchedule, SevenPerTickAndTheNextBatchOnlyAfterAllEnded) {
    EXPECT_EQ(releasedPerTick(10, 1), (std::vector<std::size_t>{7, 10}));
    EXPECT_EQ(releasedPerTick(10, 3), (std::vector<std::size_t>{7, 7, 7, 10, 10, 10}));
    EXPECT_EQ(releasedPerTick(1, 1), (std::vector<std::size_t>{1}));
    EXPECT_EQ(releasedPerTick(7, 1), (std::vector<std::size_t>{7}));
    EXPECT_EQ(releasedPerTick(15, 1), (std::vector<std::size_t>{7, 14, 15}));
}

TEST(ReleaseSchedule, NoHandleLimitForLargeRuns) {
    const auto released = releasedPerTick(100, 1);
    ASSERT_EQ(released.size(), 15u);
    EXPECT_EQ(released.back(), 100u);
    for (std::size_t i = 1; i < released.size(); ++i) {
        EXPECT_LE(released[i] - released[i - 1], ReleaseSchedule::kBatchSize);
    }
}

TEST(ReleaseSchedule, NothingToRunIsFinishedAtOnce) {
    ReleaseSchedule schedule(0);
    EXPECT_TRUE(schedule.finished());
    EXPECT_EQ(schedule.releasedCount(), 0u);
}

TEST(ReleaseSchedule, AFailedWaitChangesNothing) {
    ReleaseSchedule schedule(9);
    schedule.batchEnded(false);
    EXPECT_EQ(schedule.endedCount(), 0u);
    EXPECT_EQ(schedule.releasedCount(), 7u);
}

}  // namespace
}  // namespace nodequest
