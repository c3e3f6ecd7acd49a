#include <gtest/gtest.h>

#include "platform/gl/RenderScale.h"

using plat::RenderScale;

namespace {

constexpr int64_t kMs = 1000000;

void run(RenderScale& s, int frames, int64_t interval) {
  for (int i = 0; i < frames; ++i) s.frame(interval);
}

TEST(RenderScale, LongFramesCoarsenStepByStepDownToTheFloor) {
  RenderScale s;
  run(s, RenderScale::kWindow - 1, 30 * kMs);
  EXPECT_EQ(s.scale(), 1.0f) << "judged per window, not per frame";
  s.frame(30 * kMs);
  EXPECT_EQ(s.scale(), RenderScale::kSteps[1]);
  run(s, 100 * RenderScale::kWindow, 30 * kMs);
  EXPECT_EQ(s.level(), RenderScale::kStepCount - 1);
}

TEST(RenderScale, FramesOnTimeStayAndNearMissesNeitherDropNorRaise) {
  RenderScale s;
  run(s, 600, 16667000);
  EXPECT_EQ(s.scale(), 1.0f);
  run(s, RenderScale::kWindow, 30 * kMs);
  ASSERT_EQ(s.level(), 1);
  run(s, 3000, 18 * kMs);  // 55 fps: neither long enough to drop nor on time
  EXPECT_EQ(s.level(), 1);
}

TEST(RenderScale, AHitchInAWindowOfGoodFramesIsNotTheDrawing) {
  RenderScale s;
  for (int i = 0; i < 20 * RenderScale::kWindow; ++i) s.frame(i % 10 == 0 ? 60 * kMs : 16 * kMs);
  EXPECT_EQ(s.scale(), 1.0f);
  s.frame(2000 * kMs);  // a stall (window dragged) is ignored outright
  EXPECT_EQ(s.scale(), 1.0f);
}

TEST(RenderScale, SharpensBackAfterARunOnTimeAndBacksOffFromAFailedTry) {
  RenderScale s;
  run(s, 2 * RenderScale::kWindow, 30 * kMs);
  ASSERT_EQ(s.level(), 2);
  run(s, RenderScale::kFirstTry, 16 * kMs);
  EXPECT_EQ(s.level(), 1) << "one step sharper after the first wait";
  // The sharper step runs long at once: back down, and the next try waits twice as long.
  run(s, RenderScale::kWindow, 25 * kMs);
  EXPECT_EQ(s.level(), 2);
  EXPECT_EQ(s.waitFrames(), 2 * RenderScale::kFirstTry);
  run(s, RenderScale::kFirstTry, 16 * kMs);
  EXPECT_EQ(s.level(), 2);
  run(s, RenderScale::kFirstTry, 16 * kMs);
  EXPECT_EQ(s.level(), 1);
  // This time it holds: the next step comes after the same wait, and once a step has held
  // through its trial the wait is short again.
  run(s, 2 * RenderScale::kFirstTry, 16 * kMs);
  EXPECT_EQ(s.scale(), 1.0f);
  run(s, RenderScale::kTrial + RenderScale::kWindow, 16 * kMs);
  EXPECT_EQ(s.waitFrames(), RenderScale::kFirstTry);
}

TEST(RenderScale, FlappingIsBoundedByTheLongestWait) {
  RenderScale s;
  run(s, RenderScale::kWindow, 30 * kMs);
  for (int i = 0; i < 10; ++i) {
    run(s, s.waitFrames(), 16 * kMs);
    run(s, RenderScale::kWindow, 25 * kMs);
  }
  EXPECT_EQ(s.waitFrames(), RenderScale::kLongestWait);
  EXPECT_EQ(s.level(), 1);
}

TEST(RenderScale, OffKeepsFullResolution) {
  RenderScale s;
  s.setEnabled(false);
  run(s, 10 * RenderScale::kWindow, 50 * kMs);
  EXPECT_EQ(s.scale(), 1.0f);
}

}  // namespace
