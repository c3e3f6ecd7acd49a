#pragma once
// The engine's one seeded random source (xoshiro256**), the same on every platform and library.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { setSeed(seed); }

  void setSeed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& s : s_) s = splitmix(x);
  }

  uint64_t next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

  // In [0, 1], both ends included.
  float value() { return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1); }
  // Float range: both ends included.
  float Range(float min, float max) { return min + (max - min) * value(); }
  // Integer range: the top is excluded; an empty range gives min.
  int Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(bounded(span)));
  }
  // A point inside the unit circle, uniform over its area.
  glm::vec2 insideUnitCircle() {
    for (;;) {
      const glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
      if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
  }
  glm::vec3 insideUnitSphere() {
    for (;;) {
      const glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
      if (glm::dot(p, p) <= 1.f) return p;
    }
  }

 private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Unbiased in [0, span) by rejection.
  uint64_t bounded(uint64_t span) {
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do x = next();
    while (x >= limit);
    return x % span;
  }
  uint64_t s_[4];
};

}  // namespace eng
