#pragma once
// The transcendental functions of the simulation, computed the same way on every platform.
// The C libraries of the desktop and the browser round sin, cos, exp and friends differently in
// the last bit, and one bit in a rotation or an ease is enough for the same seed to give another
// game. These work in double with plain IEEE operations only (no table of the platform's, no
// fused multiply-add) and round once to float, so every build gets the same bits, within an ulp
// of the C library's. sqrt and fmod are exact by IEEE everywhere and need no twin here.
// The renderer may keep the platform's functions for what is only drawn.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace eng::pmath {

float sin(float x);
float cos(float x);
// Both at once, from one reduction: the same bits as sin(x) and cos(x).
void sincos(float x, float& s, float& c);
float tan(float x);
float atan(float x);
float atan2(float y, float x);
float asin(float x);
float acos(float x);
float exp(float x);
float exp2(float x);
float log(float x);
float log10(float x);
float pow(float x, float y);

// std::fmod(x, y) for x >= 0 and y > 0, the same bits, without the library's bit-by-bit loop:
// x - q * y with q the quotient is exact when q * y is, which holds for a float y and a quotient
// under 2^28; otherwise (and for any other input) it is std::fmod itself.
inline double fmodPositive(double x, double y) {
  if (!(x >= 0.0) || !(y > 0.0) || x == HUGE_VAL) return std::fmod(x, y);
  if (x < y) return x;
  const double q = std::floor(x / y);
  if (q >= 268435456.0 || y > 3.4028234663852886e38 || static_cast<double>(static_cast<float>(y)) != y)
    return std::fmod(x, y);
  // The division may round across a whole number: step the quotient back into place.
  double r = x - q * y;
  if (r < 0.0) r = x - (q - 1.0) * y;
  else if (r >= y) r = x - (q + 1.0) * y;
  return r;
}

// glm's quaternion helpers that call sin, cos and acos.
glm::quat angleAxis(float angle, const glm::vec3& axis);
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);

}  // namespace eng::pmath
