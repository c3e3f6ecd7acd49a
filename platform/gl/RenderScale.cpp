#include "platform/gl/RenderScale.h"

#include <algorithm>
#include <iterator>

namespace plat {

void RenderScale::restart() {
  count_ = 0;
  onTime_ = 0;
}

void RenderScale::setEnabled(bool on) {
  enabled_ = on;
  if (!on) level_ = 0;
  dropMedian_ = 0;
  restart();
}

void RenderScale::frame(int64_t interval) {
  if (!enabled_ || interval <= 0) return;
  // A stall (a window being dragged, a debugger) says nothing about the drawing.
  if (interval > 8 * target_) return;
  if (heldFor_ > 0 && --heldFor_ == 0) coarsest_ = kStepCount - 1;
  if (sinceRaise_ >= 0 && ++sinceRaise_ > kTrial) {
    sinceRaise_ = -1;  // the sharper step held
    upAfter_ = kFirstTry;
  }
  window_[count_] = interval;
  if (++count_ < kWindow) return;
  count_ = 0;
  std::nth_element(std::begin(window_), window_ + kWindow / 2, std::end(window_));
  const int64_t median = window_[kWindow / 2];
  if (dropMedian_ > 0) {
    const bool helped = median * 10 <= dropMedian_ * 9;
    dropMedian_ = 0;
    if (!helped && median * 100 > target_ * kOnTimePercent) {
      --level_;
      coarsest_ = level_;
      heldFor_ = kLongestWait;
      onTime_ = 0;
      return;
    }
  }
  // Below about 56.5 fps is long: on a 60 Hz display that is a stutter every few frames, which
  // a sharper 3D pass is not worth. Within 3% of the target is on time (a 60 Hz display runs at
  // 59.9); between the two the step stays, so noise does not flap it.
  if (median * 100 > target_ * kLongPercent) {
    onTime_ = 0;
    if (level_ < coarsest_) {
      ++level_;
      dropMedian_ = median;
    }
    if (sinceRaise_ >= 0) upAfter_ = std::min(upAfter_ * 2, kLongestWait);
    sinceRaise_ = -1;
  } else if (median * 100 <= target_ * kOnTimePercent) {
    onTime_ += kWindow;
    if (level_ > 0 && onTime_ >= upAfter_) {
      --level_;
      onTime_ = 0;
      sinceRaise_ = 0;
    }
  } else {
    onTime_ = 0;
  }
}

}  // namespace plat
