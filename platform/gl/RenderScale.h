#pragma once
// Picks the resolution of the 3D pass from how long shown frames take: one step coarser when a
// window of frames runs long, one step sharper after a run of windows on time. A sharper step
// that soon runs long again doubles the wait before the next try, so the scale settles instead
// of flapping between two steps. A window is judged by its median frame. A coarser step that
// does not make frames at least a tenth shorter (the time goes elsewhere than into pixels) is
// undone, and no coarser step is tried for a while. Works the same whether or not the swap waits for the display.
#include <cstdint>

namespace plat {

class RenderScale {
 public:
  static constexpr float kSteps[] = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
  static constexpr int kStepCount = sizeof(kSteps) / sizeof(kSteps[0]);
  static constexpr int kWindow = 30;          // frames per judgement
  static constexpr int kFirstTry = 120;       // frames on time before a sharper step
  static constexpr int kLongestWait = 1920;   // 32 s at 60 fps
  static constexpr int kTrial = 240;          // a drop this soon after a raise means it failed
  static constexpr int kLongPercent = 106;    // a window's median past this share of the target is long
  static constexpr int kOnTimePercent = 103;  // and up to this one on time

  explicit RenderScale(int64_t targetNanos = 16666667) : target_(targetNanos) {}

  // One shown frame: the wall time since the previous one.
  void frame(int64_t intervalNanos);
  // Forgets the frames being judged (after a pause, a resize, the first frame's start-up).
  void restart();
  // Off: the scale stays at 1.
  void setEnabled(bool on);

  float scale() const { return kSteps[level_]; }
  int level() const { return level_; }
  // The coarsest step allowed now.
  int coarsest() const { return coarsest_; }
  int waitFrames() const { return upAfter_; }

 private:
  int64_t target_;
  bool enabled_ = true;
  int level_ = 0;
  int count_ = 0;
  int64_t window_[kWindow] = {};  // judged by the median: a lone hitch (a level loading) is not the drawing
  int onTime_ = 0;        // frames in windows on time since the last change
  int upAfter_ = kFirstTry;
  int sinceRaise_ = -1;   // frames since the last sharper step while it is on trial; -1 none
  int64_t dropMedian_ = 0;  // the median that made the last coarser step; 0 once judged
  int coarsest_ = kStepCount - 1;
  int heldFor_ = 0;         // frames left before coarser steps are allowed again
};

}  // namespace plat
