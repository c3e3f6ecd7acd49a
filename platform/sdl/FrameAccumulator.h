#pragma once
// Turns elapsed real time into the number of fixed game frames due now: the game advances in
// frames of 1/60 s, at most a few per display frame (a long stall is dropped, not caught up),
// and a display that runs near 60 Hz with jitter gets exactly one frame each refresh.
#include <cstdint>

namespace plat {

class FrameAccumulator {
 public:
  explicit FrameAccumulator(int64_t stepNanos = 16666667, int maxSteps = 4);

  // Real time since the last call; returns the game frames to run now.
  int advance(int64_t elapsedNanos);
  // Forgets pending time, e.g. after a pause, so resuming does not rush.
  void reset() { pending_ = 0; }

  int64_t pending() const { return pending_; }
  // How long until the next frame falls due (0 if one already is): a loop with nothing to
  // draw sleeps this long instead of spinning.
  int64_t untilDue() const { return pending_ >= step_ - slack_ ? 0 : step_ - slack_ - pending_; }
  int64_t step() const { return step_; }

 private:
  int64_t step_;
  int64_t slack_;  // a frame runs this early; the debt is paid from the next interval
  int maxSteps_;
  int64_t pending_ = 0;
};

}  // namespace plat
