// The portable functions against the C library's, and against themselves: the bits they give
// must be the same on every platform, so a fixed sweep's digest is pinned.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/math/PortableMath.h"

namespace {

namespace pm = eng::pmath;

int32_t ordered(float v) {
  int32_t i;
  std::memcpy(&i, &v, sizeof i);
  return i < 0 ? std::numeric_limits<int32_t>::min() - i : i;
}

int64_t ulps(float a, float b) {
  if (a == b) return 0;
  return std::llabs(static_cast<int64_t>(ordered(a)) - ordered(b));
}

struct Case {
  const char* name;
  std::function<float(float)> ours, theirs;
  float from, to;
};

TEST(PortableMath, WithinAnUlpOfTheCLibraryOverTheRangesTheGameUses) {
  const Case cases[] = {
      {"sin", pm::sin, [](float x) { return std::sin(x); }, -40.f, 40.f},
      {"cos", pm::cos, [](float x) { return std::cos(x); }, -40.f, 40.f},
      {"tan", pm::tan, [](float x) { return std::tan(x); }, -1.5f, 1.5f},
      {"atan", pm::atan, [](float x) { return std::atan(x); }, -50.f, 50.f},
      {"asin", pm::asin, [](float x) { return std::asin(x); }, -1.f, 1.f},
      {"acos", pm::acos, [](float x) { return std::acos(x); }, -1.f, 1.f},
      {"exp", pm::exp, [](float x) { return std::exp(x); }, -80.f, 80.f},
      {"exp2", pm::exp2, [](float x) { return std::exp2(x); }, -120.f, 120.f},
      {"log", pm::log, [](float x) { return std::log(x); }, 1e-6f, 1e6f},
      {"log10", pm::log10, [](float x) { return std::log10(x); }, 1e-6f, 1e6f},
      {"pow(x, 1.7)", [](float x) { return pm::pow(x, 1.7f); }, [](float x) { return std::pow(x, 1.7f); }, 0.f, 30.f},
  };
  for (const Case& c : cases) {
    // Where they differ by an ulp, ours is mostly the correctly rounded one (checked against a
    // high-precision reference when this was written): the C library's float functions are not
    // all correctly rounded.
    int64_t worst = 0;
    const int n = 200000;
    for (int i = 0; i <= n; ++i) {
      const float x = c.from + (c.to - c.from) * static_cast<float>(i) / n;
      worst = std::max(worst, ulps(c.ours(x), c.theirs(x)));
    }
    EXPECT_LE(worst, 1) << c.name;
  }
}

TEST(PortableMath, TwoArgumentAndSpecialValuesFollowTheCLibrary) {
  const float inf = std::numeric_limits<float>::infinity();
  const float yx[][2] = {{0.f, 1.f}, {-0.f, 1.f}, {0.f, -1.f}, {-0.f, -1.f}, {1.f, 0.f}, {-1.f, 0.f}, {inf, inf},
                         {-inf, -inf}, {1.f, -inf}, {3.f, -4.f}, {-3.f, -4.f}, {1e-30f, 1e30f}, {7.f, 1e-3f}};
  for (const auto& p : yx) EXPECT_LE(ulps(pm::atan2(p[0], p[1]), std::atan2(p[0], p[1])), 1) << p[0] << ", " << p[1];
  for (float y = -5.f; y <= 5.f; y += 0.37f)
    for (float x = -5.f; x <= 5.f; x += 0.41f) EXPECT_LE(ulps(pm::atan2(y, x), std::atan2(y, x)), 1) << y << ", " << x;
  const float px[][2] = {{2.f, 10.f}, {-2.f, 3.f}, {-2.f, 2.f}, {-2.f, 0.5f}, {0.f, -1.f}, {-0.f, -3.f}, {0.f, 2.f},
                         {1.f, inf}, {0.5f, inf}, {2.f, -inf}, {inf, -2.f}, {10.f, -0.5f}, {1e-3f, 0.f}};
  for (const auto& p : px) {
    const float ours = pm::pow(p[0], p[1]), theirs = std::pow(p[0], p[1]);
    if (std::isnan(theirs)) EXPECT_TRUE(std::isnan(ours)) << p[0] << "^" << p[1];
    else EXPECT_LE(ulps(ours, theirs), 1) << p[0] << "^" << p[1] << ": " << ours << " vs " << theirs;
  }
  for (float x : {0.f, -0.f, 1e-30f, 0.5f, -2.f, 3.14159265f, 100.f, -1e5f, 3e6f, inf}) {
    float s, c;
    pm::sincos(x, s, c);
    const float s1 = pm::sin(x), c1 = pm::cos(x);
    EXPECT_EQ(std::memcmp(&s, &s1, sizeof s), 0) << x;
    EXPECT_EQ(std::memcmp(&c, &c1, sizeof c), 0) << x;
  }
  EXPECT_TRUE(std::isnan(pm::sin(inf)));
  EXPECT_TRUE(std::isnan(pm::asin(1.5f)));
  EXPECT_TRUE(std::isnan(pm::log(-1.f)));
  EXPECT_EQ(pm::log(0.f), -inf);
  EXPECT_EQ(pm::exp(-200.f), 0.f);
  EXPECT_EQ(pm::exp(200.f), inf);
  EXPECT_TRUE(std::signbit(pm::sin(-0.f)));
  EXPECT_TRUE(std::signbit(pm::tan(-0.f)));
  // Beyond the exact reduction the result is still a sine, only a little less precise.
  EXPECT_NEAR(pm::sin(3e6f), std::sin(3e6f), 1e-6f);
}

TEST(PortableMath, QuaternionHelpersMatchGlm) {
  const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, glm::normalize(glm::vec3(1, 2, 3))};
  for (const glm::vec3& a : axes) {
    for (float ang = -7.f; ang < 7.f; ang += 0.3f) {
      const glm::quat ours = pm::angleAxis(ang, a), theirs = glm::angleAxis(ang, a);
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-6f);
      const glm::quat from = glm::angleAxis(0.4f, a);
      for (float t : {0.f, 0.25f, 0.5f, 1.f}) {
        const glm::quat s = pm::slerp(from, ours, t), g = glm::slerp(from, theirs, t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(s[i], g[i], 2e-6f) << ang << " " << t;
      }
    }
  }
}

// The quick fmod against the library's, bit for bit: clip times against float lengths over many
// cycles, quotients that land on or next to a whole number, and the inputs it hands on.
TEST(PortableMath, FmodPositiveIsTheLibrarysFmod) {
  uint64_t state = 12345;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int i = 0; i < 200000; ++i) {
    const double len = static_cast<double>(static_cast<float>(0.05 + 5.0 * next()));
    double x = next() * 2000.0;
    if (i % 4 == 1) x = std::floor(x / len) * len;  // on a cycle's start
    if (i % 4 == 2) x = std::nextafter(std::floor(x / len) * len, 0.0);  // just before one
    ASSERT_TRUE(same(pm::fmodPositive(x, len), std::fmod(x, len))) << x << " " << len;
  }
  double acc = 0;  // a clip's time as a frame loop adds it up
  for (int i = 0; i < 100000; ++i) {
    acc += 1.0 / 60.0;
    ASSERT_TRUE(same(pm::fmodPositive(acc, 0.8f), std::fmod(acc, double{0.8f}))) << acc;
  }
  for (double x : {0.0, -0.0, -1.0, 1e300, 3.0}) {
    for (double y : {0.1, 1.0 / 3.0, 0.0, -2.0}) {
      const double a = pm::fmodPositive(x, y), b = std::fmod(x, y);
      EXPECT_TRUE(same(a, b) || (std::isnan(a) && std::isnan(b))) << x << " " << y;
    }
  }
}

// The digest of a fixed sweep of every function. It holds on every compiler and platform (the
// browser's included); a change means a build now computes other bits, and the same seed would
// give another game there.
TEST(PortableMath, TheSweepGivesTheSameBitsEverywhere) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    h = (h ^ b) * 1099511628211ull;
  };
  for (int i = 0; i < 20000; ++i) {
    const float x = -50.f + 0.005f * static_cast<float>(i);
    mix(pm::sin(x));
    mix(pm::cos(x));
    mix(pm::tan(x));
    mix(pm::atan(x));
    mix(pm::atan2(x, 1.f - x));
    mix(pm::asin(x / 50.f));
    mix(pm::acos(x / 50.f));
    mix(pm::exp(x));
    mix(pm::exp2(x));
    mix(pm::log(x + 51.f));
    mix(pm::log10(x + 51.f));
    mix(pm::pow(x + 51.f, 0.37f));
  }
  EXPECT_EQ(h, 0x8d4f2c9f33c06a86ull) << std::hex << h;
}

}  // namespace
