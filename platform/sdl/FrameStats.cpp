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

void DurationHistogram::add(int64_t nanos) {
  const int64_t us = std::max<int64_t>(0, nanos / 1000);
  ++bins_[size_t(std::min<int64_t>(us, int64_t(bins_.size()) - 1))];
  ++count_;
}

uint32_t DurationHistogram::percentileMicros(double q) const {
  if (count_ == 0) return 0;
  const auto need = uint64_t(std::ceil(std::clamp(q, 0.0, 1.0) * double(count_)));
  uint64_t seen = 0;
  for (size_t i = 0; i < bins_.size(); ++i) {
    seen += bins_[i];
    if (seen >= std::max<uint64_t>(need, 1)) return uint32_t(i);
  }
  return uint32_t(bins_.size() - 1);
}

}  // namespace plat
