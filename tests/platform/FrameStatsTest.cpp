#include <gtest/gtest.h>

#include "platform/sdl/FrameStats.h"

using namespace plat;

namespace {

constexpr int64_t kMs = 1000000;

TEST(FpsMeter, CountsEachSecondWithItsSlowestFrame) {
  FpsMeter m;
  int64_t t = 5000 * kMs;
  EXPECT_FALSE(m.shown(t));
  int closed = 0;
  // 60 frames in the first second, one of them 50 ms late.
  for (int i = 1; i <= 60; ++i) {
    t += i == 30 ? 50 * kMs : (950 * kMs + 58) / 59;
    if (m.shown(t)) ++closed;
  }
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(m.lastFps(), 60);
  EXPECT_NEAR(m.lastWorstMs(), 50.0, 0.01);
  // Then 30 a second: the slowest frame is 33 ms.
  for (int i = 0; i < 30; ++i) m.shown(t += 1000 * kMs / 30 + 1);
  EXPECT_EQ(m.lastFps(), 30);
  EXPECT_NEAR(m.lastWorstMs(), 33.3, 0.1);
  EXPECT_NEAR(m.meanFps(), 90.0 / 2.0, 0.2);
  EXPECT_EQ(m.framesShown(), 91);
}

TEST(FpsMeter, AStallIsOneSecondReportedAtItsRealRate) {
  FpsMeter m;
  m.shown(0);
  EXPECT_TRUE(m.shown(3000 * kMs));
  EXPECT_EQ(m.lastFps(), 0);
  EXPECT_NEAR(m.lastWorstMs(), 3000.0, 0.01);
  EXPECT_EQ(FpsMeter().meanFps(), 0.0);
}

}  // namespace
