#include <gtest/gtest.h>

#include "platform/gl/RenderScale.h"

using plat::RenderScale;

namespace {

constexpr int64_t kMs = 1000000;

// Frames of a fixed cost plus a cost per pixel, which shrinks with the square of the scale.
struct Load {
  int64_t fixed;
  int64_t pixelsAtFull;
  int64_t at(float scale) const { return fixed + int64_t(double(pixelsAtFull) * scale * scale); }
};

void run(RenderScale& s, int frames, Load load) {
  for (int i = 0; i < frames; ++i) s.frame(load.at(s.scale()));
}

const Load kOnTime{16 * kMs, 0};

TEST(RenderScale, PixelBoundFramesCoarsenUntilTheyAreOnTimeAndStayThere) {
  struct Case {
    const char* name;
    Load load;
    int settlesAt;
  };
  const Case cases[] = {
      {"on time already", {10 * kMs, 6 * kMs}, 0},
      {"30 ms at full, on time at 0.7", {4 * kMs, 26 * kMs}, 2},
      {"55 fps at full, on time at 0.85", {8 * kMs, 10 * kMs}, 1},
      {"too heavy for any step", {2 * kMs, 120 * kMs}, RenderScale::kStepCount - 1},
  };
  for (const Case& c : cases) {
    RenderScale s;
    run(s, RenderScale::kWindow - 1, c.load);
    EXPECT_EQ(s.level(), 0) << c.name << ": judged per window, not per frame";
    run(s, 60 * 60, c.load);  // a minute, with its tries at sharper steps
    EXPECT_EQ(s.level(), c.settlesAt) << c.name;
  }
}

TEST(RenderScale, ACoarserStepThatDoesNotHelpIsUndoneAndHeldOff) {
  RenderScale s;
  const Load cpuBound{30 * kMs, 0};  // the time goes elsewhere than into pixels
  run(s, RenderScale::kWindow, cpuBound);
  ASSERT_EQ(s.level(), 1);
  run(s, RenderScale::kWindow, cpuBound);
  EXPECT_EQ(s.level(), 0);
  EXPECT_EQ(s.coarsest(), 0);
  run(s, RenderScale::kLongestWait - RenderScale::kWindow, cpuBound);
  EXPECT_EQ(s.level(), 0) << "held at full resolution";
  EXPECT_EQ(s.coarsest(), 0);
  run(s, RenderScale::kWindow, cpuBound);  // the hold ends with this window
  EXPECT_EQ(s.level(), 1) << "a new try";
}

TEST(RenderScale, NearMissesNeitherDropNorRaise) {
  RenderScale s;
  run(s, 600, kOnTime);
  EXPECT_EQ(s.level(), 0);
  run(s, 3000, {17400000, 0});  // 57.5 fps: neither long enough to drop nor on time
  EXPECT_EQ(s.level(), 0);
  EXPECT_EQ(s.coarsest(), RenderScale::kStepCount - 1) << "no coarser step was tried";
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
  const Load heavy{2 * kMs, 40 * kMs};  // on time at 0.6, long at 0.7
  run(s, 3 * RenderScale::kWindow, heavy);
  ASSERT_EQ(s.level(), 3);
  run(s, RenderScale::kFirstTry, heavy);
  EXPECT_EQ(s.level(), 2) << "one step sharper after the first wait";
  // 0.7 runs long at once: back down, and the next try waits twice as long.
  run(s, RenderScale::kWindow, heavy);
  EXPECT_EQ(s.level(), 3);
  EXPECT_EQ(s.waitFrames(), 2 * RenderScale::kFirstTry);
  run(s, RenderScale::kFirstTry, heavy);
  EXPECT_EQ(s.level(), 3);
  // The load lightens: the next try holds, it climbs to full resolution, and once a step has
  // held through its trial the wait is short again.
  run(s, RenderScale::kFirstTry, kOnTime);
  EXPECT_EQ(s.level(), 2);
  run(s, 10 * RenderScale::kFirstTry, kOnTime);
  EXPECT_EQ(s.scale(), 1.0f);
  EXPECT_EQ(s.waitFrames(), RenderScale::kFirstTry);
}

TEST(RenderScale, FlappingIsBoundedByTheLongestWait) {
  RenderScale s;
  const Load load{4 * kMs, 26 * kMs};  // 0.7 is on time, 0.85 is not
  for (int i = 0; i < 60 * 60 * 3; ++i) s.frame(load.at(s.scale()));
  EXPECT_EQ(s.waitFrames(), RenderScale::kLongestWait);
  EXPECT_EQ(s.level(), 2);
}

TEST(RenderScale, OffKeepsFullResolution) {
  RenderScale s;
  s.setEnabled(false);
  run(s, 10 * RenderScale::kWindow, {2 * kMs, 50 * kMs});
  EXPECT_EQ(s.scale(), 1.0f);
}

}  // namespace
