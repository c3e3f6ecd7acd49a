#pragma once
// Measures the desktop loop: frames shown in each wall-clock second with the slowest of them,
// and the mean rate over the run. Counting allocates nothing.
#include <cstdint>

namespace plat {

class FpsMeter {
 public:
  // A frame was shown at this steady-clock time. True when it closed a second: lastFps() and
  // lastWorstMs() then describe that second.
  bool shown(int64_t nowNanos);

  int lastFps() const { return lastFps_; }
  double lastWorstMs() const { return double(lastWorst_) / 1e6; }
  // Frames shown per second from the first frame to the last one.
  double meanFps() const;
  long framesShown() const { return frames_; }

 private:
  int64_t first_ = -1, previous_ = -1, secondStart_ = -1;
  long frames_ = 0;
  int inSecond_ = 0;
  int64_t worst_ = 0;
  int lastFps_ = 0;
  int64_t lastWorst_ = 0;
};

}  // namespace plat
