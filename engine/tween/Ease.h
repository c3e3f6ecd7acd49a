/*
 * EaseValue settles both ends first, then switches on the curve, so the formulas only have to hold
 * strictly between 0 and 1. Polynomial curves are written out in place, while bounce and elastic
 * share the helpers in ease_detail. The InOut curves join two half-height pieces that meet at 0.5
 * when t = 0.5.
 */
#pragma once
// Ease curves: map a tween's linear progress t in [0, 1] to its eased progress (0 at 0, 1 at 1;
// Back and Elastic overshoot in between).
#include <cmath>
#include <cstdint>
#include "engine/math/PortableMath.h"

namespace eng {

// A new enumerator needs its own case in EaseValue; without one it falls through the switch and
// eases linearly.
enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The ease of a tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace ease_detail {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kBack = 1.70158f;          // about 10% overshoot
// InOutBack halves the height of each piece, so the larger constant is what keeps its overshoot
// near 10%.
inline constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted to its own lowest point and lifted so that
// neighbours meet at 1. As n = d * d, the first reaches exactly 1 at t = 1 / d; the second spans
// 0.5 / d either side of its centre, giving 0.25 + 0.75 = 1.
inline float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The quarter-period shift s puts the sine at -1 when t = 1, so the negated product ends at 1.
// Near t = 0 the envelope is still 2^-10, not 0.
inline float inElastic(float t, float period) {
  const float s = period / 4.f;
  const float u = t - 1.f;
  return -pmath::exp2(10.f * u) * pmath::sin((u - s) * (2.f * kPi) / period);
}

// Mirror of inElastic: starts at 1 - 1 = 0 and swings around 1 with a shrinking envelope.
inline float outElastic(float t, float period) {
  const float s = period / 4.f;
  return pmath::exp2(-10.f * t) * pmath::sin((t - s) * (2.f * kPi) / period) + 1.f;
}

}  // namespace ease_detail

// Inlined: the tween update calls it once per tween per frame.
[[gnu::always_inline]] inline float EaseValue(Ease ease, float t) {
  using namespace ease_detail;
  // Exact ends for every curve, so a finished tween lands on its target bit for bit.
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - pmath::cos(t * kPi / 2.f);
    case Ease::OutSine: return pmath::sin(t * kPi / 2.f);
    case Ease::InOutSine: return -(pmath::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.f - t;
      return 1.f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.f * t * t * t;
      // u falls from 1 to 0 over the second half: t = 0.75 gives u = 0.5 and 1 - 0.125 / 2 =
      // 0.9375.
      const float u = 2.f * (1.f - t);
      return 1.f - u * u * u / 2.f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      const float u = 1.f - t;
      return 1.f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.f * t * t * t * t;
      const float u = 2.f * (1.f - t);
      return 1.f - u * u * u * u / 2.f;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = 1.f - t;
      return 1.f - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.f * t * t * t * t * t;
      const float u = 2.f * (1.f - t);
      return 1.f - u * u * u * u * u / 2.f;
    }
    // Tends to 2^-10 rather than 0 as t nears 0; the early return supplies the exact start.
    case Ease::InExpo: return pmath::exp2(10.f * (t - 1.f));
    case Ease::OutExpo: return 1.f - pmath::exp2(-10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? pmath::exp2(20.f * t - 10.f) / 2.f : (2.f - pmath::exp2(-20.f * t + 10.f)) / 2.f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)) + 1.f) / 2.f;
    // Negative until t passes kBack / (kBack + 1), about 0.63, which is the pull back before the
    // rise.
    case Ease::InBack: return t * t * ((kBack + 1.f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.f;
      return 1.f + u * u * ((kBack + 1.f) * u + kBack);
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2.f * t;
        return u * u * ((kBackInOut + 1.f) * u - kBackInOut) / 2.f;
      }
      const float u = 2.f * t - 2.f;
      return (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) / 2.f;
    }
    case Ease::InElastic: return inElastic(t, 0.3f);
    case Ease::OutElastic: return outElastic(t, 0.3f);
    case Ease::InOutElastic:
      // The in-out curve uses a wider period, as the classic set does.
      return t < 0.5f ? inElastic(2.f * t, 0.45f) / 2.f : (outElastic(2.f * t - 1.f, 0.45f) + 1.f) / 2.f;
    case Ease::InBounce: return 1.f - outBounce(1.f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
      // t = 0.25 takes outBounce(0.5) = 0.765625 and returns about 0.117.
      return t < 0.5f ? (1.f - outBounce(1.f - 2.f * t)) / 2.f : (1.f + outBounce(2.f * t - 1.f)) / 2.f;
  }
  return t;
}

}  // namespace eng
