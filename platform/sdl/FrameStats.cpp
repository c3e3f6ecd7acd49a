#include "platform/sdl/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace plat {

bool FpsMeter::shown(int64_t now) {
  ++frames_;
  if (first_ < 0) {
    first_ = previous_ = secondStart_ = now;
    inSecond_ = 1;
    return false;
  }
  worst_ = std::max(worst_, now - previous_);
  previous_ = now;
  ++inSecond_;
  if (now - secondStart_ < 1000000000) return false;
  // The frame that closes a second opens the next one; a long stall spans several seconds and
  // is reported once, as the rate it really had.
  const double seconds = double(now - secondStart_) / 1e9;
  lastFps_ = int(std::lround(double(inSecond_ - 1) / seconds));
  lastWorst_ = worst_;
  secondStart_ = now;
  inSecond_ = 1;
  worst_ = 0;
  return true;
}

double FpsMeter::meanFps() const {
  if (frames_ < 2 || previous_ <= first_) return 0.0;
  return double(frames_ - 1) / (double(previous_ - first_) / 1e9);
}

}  // namespace plat
