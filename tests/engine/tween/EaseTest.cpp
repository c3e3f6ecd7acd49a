/*
 * Checks EaseValue for each curve in one shared table of half-way values. One test pins both ends
 * and the midpoint, the other samples just inside the ends, where a jump would not show in the
 * first.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace eng;

namespace {

struct EaseCase {
  Ease ease;
  float mid;  // value at t = 0.5
};

// Reference values of the classic curves at the half-way point.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},         {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},       {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},      {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},     {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},      {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},    {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},    {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},  {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},   {Ease::InOutBounce, 0.5f},
};

}  // namespace

TEST(Ease, EndsAndMidpointsOfEveryCurve) {
  // Compares counts only: a duplicate row could hide a missing one, and a curve added after
  // InOutBounce goes unnoticed.
  EXPECT_EQ(std::size(kCases), static_cast<size_t>(Ease::InOutBounce) + 1) << "a curve is missing from the table";
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The ends must be exact, without tolerance. An exponential curve computed as 2^(10t-10) gives
    // about 0.00098 at t = 0, so it would fail here.
    EXPECT_EQ(EaseValue(c.ease, 0.f), 0.f);
    EXPECT_EQ(EaseValue(c.ease, 1.f), 1.f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.mid, 1e-5f);
  }
}

TEST(Ease, ContinuousNearTheEnds) {
  // A curve that jumps at 0 or 1 shows as a visible snap at the start or end of a tween.
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The tolerance leaves room for steep curves: a quarter circle, sqrt(1-(1-t)^2), already
    // reaches about 0.0014 at t = 1e-6.
    EXPECT_NEAR(EaseValue(c.ease, 1e-6f), 0.f, 2e-3f);
    EXPECT_NEAR(EaseValue(c.ease, 1.f - 1e-6f), 1.f, 2e-3f);
  }
}
