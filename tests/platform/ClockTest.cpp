// The injectable clock: a manual clock moves only when told or slept on.
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

TEST(Clock, ManualClockMovesOnSleepAndAdvance) {
    CManualClock clock;
    const auto start = clock.Now();
    EXPECT_EQ(clock.NowMs(), 0);
    clock.SleepMs(250);
    EXPECT_EQ(clock.Now() - start, milliseconds(250));
    EXPECT_EQ(clock.Slept(), milliseconds(250));
    clock.Advance(milliseconds(1000));  // time passes without anyone sleeping
    EXPECT_EQ(clock.NowMs(), 1250);
    EXPECT_EQ(clock.Slept(), milliseconds(250));
    EXPECT_EQ(clock.Now(), clock.Now());  // doesn't move by itself
}

TEST(Clock, ManualClockAddsUpSleepsOfSeveralThreads) {
    CManualClock clock;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) clock.SleepMs(1);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(clock.Slept(), milliseconds(4000));
    EXPECT_EQ(clock.NowMs(), 4000);
}

TEST(Clock, SetClockReplacesTheProgramClock) {
    CManualClock manual;
    CClock* previous = SetClock(&manual);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(&GetClock(), &manual);
    GetClock().SleepMs(5000);  // returns at once
    EXPECT_EQ(manual.Slept(), milliseconds(5000));
    EXPECT_EQ(SetClock(nullptr), &manual);
    EXPECT_NE(&GetClock(), &manual);  // back to the system clock
    EXPECT_NE(dynamic_cast<CSystemClock*>(&GetClock()), nullptr);
    SetClock(previous);
}

}  // namespace
