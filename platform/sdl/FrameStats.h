#pragma once
// Measures the desktop loop: frames shown in each wall-clock second with the slowest of them,
// the mean rate over the run, and a histogram of engine step times for percentiles. Storage is
// fixed at construction: counting allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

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

// Durations in whole microseconds up to a bound (longer ones count in the last bin).
class DurationHistogram {
 public:
  explicit DurationHistogram(uint32_t maxMicros = 200000) : bins_(size_t(maxMicros) + 1, 0) {}
  void add(int64_t nanos);
  // The smallest duration that at least q (0..1) of the samples do not exceed; 0 when empty.
  uint32_t percentileMicros(double q) const;
  uint64_t count() const { return count_; }

 private:
  std::vector<uint32_t> bins_;
  uint64_t count_ = 0;
};

}  // namespace plat
