/*
 * Checks how display intervals in nanoseconds become whole game frames at 60 a second. Each test
 * feeds advance, which returns the frames to run now and carries leftover time into the next call,
 * so results depend on the order of calls and every run needs a fresh accumulator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/FrameAccumulator.h"

using plat::FrameAccumulator;

namespace {

constexpr int64_t kMs = 1000000;

int runFor(FrameAccumulator& acc, const std::vector<int64_t>& intervals, std::vector<int>* each) {
  int total = 0;
  for (int64_t dt : intervals) {
    int n = acc.advance(dt);
    if (each) each->push_back(n);
    total += n;
  }
  return total;
}

TEST(FrameAccumulator, JitteryVsyncNearSixtyGivesOneFrameEachRefresh) {
  FrameAccumulator acc;
  std::vector<int64_t> intervals;
  // Plain adding up would fail here: 17.1 ms runs one frame and leaves 0.43 ms, and 0.43 + 16.2
  // falls just short of the next 16.67 ms step.
  for (int i = 0; i < 600; ++i) intervals.push_back(i % 2 ? 16200000 : 17100000);
  std::vector<int> each;
  runFor(acc, intervals, &each);
  for (size_t i = 0; i < each.size(); ++i) ASSERT_EQ(each[i], 1) << "refresh " << i;
  // A display a little off 60 Hz stays in step too, however long it runs.
  for (int64_t interval : {16683350, 16650000}) {
    FrameAccumulator steady;
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(steady.advance(interval), 1) << interval << " " << i;
  }
}

TEST(FrameAccumulator, KeepsGameTimeAtOtherDisplayRates) {
  struct Case {
    int64_t interval;
    int refreshes;
    int expected;  // game frames in the run (one second at 60 frames a second)
  };
  // Some intervals are rounded down: 30 of 33333333 ns end 10 ns short of a second, hence the
  // tolerance of one frame.
  for (Case c : {Case{33333333, 30, 60}, Case{6944444, 144, 60}, Case{20000000, 50, 60},
                 Case{8333333, 120, 60}}) {
    FrameAccumulator acc;
    std::vector<int64_t> intervals(size_t(c.refreshes), c.interval);
    std::vector<int> each;
    int total = runFor(acc, intervals, &each);
    EXPECT_NEAR(total, c.expected, 1) << "interval " << c.interval;
    for (int n : each) EXPECT_LE(n, 2) << "interval " << c.interval;
  }
}

TEST(FrameAccumulator, StallRunsAtMostFourAndDropsTheRest) {
  FrameAccumulator acc;
  // Two seconds hold 120 steps; four run and less than one step stays pending.
  EXPECT_EQ(acc.advance(2000 * kMs), 4);
  EXPECT_LT(acc.pending(), acc.step());
  EXPECT_EQ(acc.advance(16666667), 1);  // no backlog left to rush through
}

TEST(FrameAccumulator, ResetForgetsTimeAndBadIntervalsAddNothing) {
  FrameAccumulator acc;
  EXPECT_EQ(acc.advance(10 * kMs), 0);
  acc.reset();
  EXPECT_EQ(acc.advance(10 * kMs), 0);
  EXPECT_EQ(acc.advance(-50 * kMs), 0);
  EXPECT_EQ(acc.advance(0), 0);
  // The 10 ms added since the reset plus these 7 pass one step.
  EXPECT_EQ(acc.advance(7 * kMs), 1);
}

}  // namespace
