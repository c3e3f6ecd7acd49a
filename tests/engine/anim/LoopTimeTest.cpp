#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/anim/LoopTime.h"

using namespace eng;

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// A clip's clock run frame by frame and by jumps: every step must give fmodPositive's bits,
// whatever the cycle hint holds from the step before.
TEST(LoopTime, GivesFmodPositivesBitsAlongAClock) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double len : {1.2, static_cast<double>(0.1f), static_cast<double>(0.8f), 3.0, 4.5, 1e-3, 0.1}) {
    SCOPED_TRACE(len);
    std::vector<double> times;
    double x = 0;
    for (int f = 0; f < 2000; ++f) times.push_back(x += static_cast<double>(1.f / 60.f));
    for (double k = 1; k < 40; ++k) times.push_back(k * len);  // exactly on a cycle's end
    times.push_back(x += 100 * len + 0.25);                     // a jump over many cycles
    times.push_back(0.5);                                       // back to an earlier time
    times.push_back(-0.0);
    times.push_back(len * 268435456.0 + 0.5);                   // past the count an exact product allows
    times.push_back(len * 268435457.0);
    times.push_back(inf);
    times.push_back(nan);
    times.push_back(0.25);
    double cycles = 0;
    for (const double t : times) {
      SCOPED_TRACE(t);
      EXPECT_TRUE(sameBits(loopTime(t, len, cycles), pmath::fmodPositive(t, len)));
    }
  }
}
