#include "platform/sdl/FrameAccumulator.h"

namespace plat {

FrameAccumulator::FrameAccumulator(int64_t stepNanos, int maxSteps)
    : step_(stepNanos > 0 ? stepNanos : 16666667),
      slack_(step_ / 8),
      maxSteps_(maxSteps > 0 ? maxSteps : 1) {}

int FrameAccumulator::advance(int64_t elapsed) {
  // An interval within 5% of a whole number of frames is taken as exact: a display near 60 Hz
  // then runs in step with the game instead of dropping a frame every few seconds.
  for (int k = 1; k <= maxSteps_; ++k) {
    const int64_t whole = step_ * k;
    if (elapsed > whole - step_ / 20 && elapsed < whole + step_ / 20) {
      elapsed = whole;
      break;
    }
  }
  if (elapsed > 0) pending_ += elapsed;
  int steps = 0;
  while (pending_ >= step_ - slack_ && steps < maxSteps_) {
    pending_ -= step_;
    ++steps;
  }
  // Beyond the cap the time is dropped: the game slows down instead of spiralling.
  if (pending_ >= step_ - slack_) pending_ = 0;
  return steps;
}

}  // namespace plat
