#include "engine/math/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

// A contracted a*b+c rounds once where the other platform rounds twice.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace eng::pmath {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPiO2 = 1.5707963267948966;      // pi/2, rounded
constexpr double kPiO2Lo = 6.123233995736766e-17;  // pi/2 minus kPiO2
constexpr double kPi = 3.141592653589793;
constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 in three parts: the first two have 33 significant bits, so k*part is exact for k < 2^20.
constexpr double kP1 = 1.5707963267341256;
constexpr double kP2 = 6.077100506303966e-11;
constexpr double kP3 = 2.0222662487959506e-21;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kLn2Lo = 2.3190468138462996e-17;
constexpr double kLog2e = 1.4426950408889634;
constexpr double kLn10 = 2.302585092994046;

// x minus the nearest multiple k of pi/2, with k's last two bits (the quadrant).
double reduce(double x, int& quadrant) {
  if (std::fabs(x) >= 1048576.0) {
    // Beyond 2^20 the split above is not exact any more; such angles come from no game data, so
    // they are reduced once by a whole turn (exact) and then as usual, less precisely.
    x = std::fmod(x, kTwoPi);
  }
  const double k = std::floor(x * kTwoOverPi + 0.5);
  quadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
  return ((x - k * kP1) - k * kP2) - k * kP3;
}

// Taylor series on |r| <= pi/4 (and a little more): the next term is below 2^-60 relative.
double sinCore(double r) {
  const double z = r * r;
  const double p =
      -1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 + z * (-1.0 / 39916800 +
      z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0 + z * (1.0 / 355687428096000.0)))))));
  return r + r * z * p;
}

double cosCore(double r) {
  const double z = r * r;
  const double p =
      1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 + z * (-1.0 / 3628800 + z * (1.0 / 479001600.0 +
      z * (-1.0 / 87178291200.0 + z * (1.0 / 20922789888000.0 + z * (-1.0 / 6402373705728000.0)))))));
  return 1.0 - 0.5 * z + z * z * p;
}

double sinD(double x) {
  if (!std::isfinite(x)) return kNaN;
  if (x == 0.0) return x;  // keeps the sign of zero
  int q = 0;
  const double r = reduce(x, q);
  switch (q) {
    case 0: return sinCore(r);
    case 1: return cosCore(r);
    case 2: return -sinCore(r);
    default: return -cosCore(r);
  }
}

double cosD(double x) {
  if (!std::isfinite(x)) return kNaN;
  int q = 0;
  const double r = reduce(x, q);
  switch (q) {
    case 0: return cosCore(r);
    case 1: return -sinCore(r);
    case 2: return -cosCore(r);
    default: return sinCore(r);
  }
}

// atan(k/8), k = 0..8.
constexpr double kAtanAt[9] = {0.0,
                               0.12435499454676144,
                               0.24497866312686414,
                               0.35877067027057225,
                               0.4636476090008061,
                               0.5585993153435624,
                               0.6435011087932844,
                               0.7188299996216245,
                               0.7853981633974483};

// atan on [0, 1]: from the nearest k/8, the rest by its series (|u| < 1/16).
double atanUnit(double t) {
  const int k = static_cast<int>(std::floor(t * 8.0 + 0.5));
  const double c = k / 8.0;
  const double u = (t - c) / (1.0 + t * c);
  const double z = u * u;
  const double s =
      -1.0 / 3 + z * (1.0 / 5 + z * (-1.0 / 7 + z * (1.0 / 9 + z * (-1.0 / 11 + z * (1.0 / 13 + z * (-1.0 / 15))))));
  return kAtanAt[k] + (u + u * z * s);
}

double atanD(double x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  double r;
  if (a > 1.0) {
    r = std::isinf(a) ? kPiO2 : (kPiO2 - atanUnit(1.0 / a)) + kPiO2Lo;
  } else {
    r = atanUnit(a);
  }
  return x < 0 ? -r : r;
}

double atan2D(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  if (y == 0.0) {
    if (std::signbit(x)) return std::signbit(y) ? -kPi : kPi;
    return y;  // keeps the sign of zero
  }
  if (x == 0.0) return y > 0 ? kPiO2 : -kPiO2;
  if (std::isinf(x) && std::isinf(y)) {
    const double a = x > 0 ? kPi / 4 : 3 * kPi / 4;
    return y > 0 ? a : -a;
  }
  const double base = atanD(std::fabs(y / x));  // in [0, pi/2]
  double r = x > 0 ? base : (kPi - base);
  return y < 0 ? -r : r;
}

// 2^y: 2^k times e^(f ln 2) with |f| <= 1/2.
double exp2D(double y) {
  if (std::isnan(y)) return y;
  if (y > 1030.0) return kInf;
  if (y < -1080.0) return 0.0;
  const double k = std::floor(y + 0.5);
  const double f = y - k;
  const double z = f * kLn2 + f * kLn2Lo;
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 16; ++n) {
    term = term * z / n;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

double logD(double x) {
  if (std::isnan(x) || x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (std::isinf(x)) return x;
  int e = 0;
  double m = std::frexp(x, &e);  // m in [0.5, 1)
  if (m < 0.7071067811865476) {
    m *= 2;
    --e;
  }
  const double s = (m - 1.0) / (m + 1.0);  // |s| <= 0.1716
  const double z = s * s;
  double p = 1.0 / 23;
  for (int n = 21; n >= 3; n -= 2) p = 1.0 / n + z * p;
  const double lm = 2.0 * (s + s * z * p);
  return (e * kLn2 + lm) + e * kLn2Lo;
}

float f(double v) { return static_cast<float>(v); }

bool isOddInteger(double y) { return std::fabs(y) < 9007199254740992.0 && std::fmod(std::fabs(y), 2.0) == 1.0; }

}  // namespace

float sin(float x) { return f(sinD(x)); }
float cos(float x) { return f(cosD(x)); }

void sincos(float x, float& s, float& c) {
  if (x == 0.f) {  // most Euler angles are zero
    s = x;
    c = 1.f;
    return;
  }
  if (!std::isfinite(x)) {
    s = c = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  int q = 0;
  const double r = reduce(x, q);
  const double sr = sinCore(r), cr = cosCore(r);
  switch (q) {
    case 0: s = f(sr), c = f(cr); break;
    case 1: s = f(cr), c = f(-sr); break;
    case 2: s = f(-sr), c = f(-cr); break;
    default: s = f(-cr), c = f(sr); break;
  }
}

float tan(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  if (x == 0.f) return x;
  int q = 0;
  const double r = reduce(x, q);
  const double s = sinCore(r), c = cosCore(r);
  return f((q & 1) ? -c / s : s / c);
}

float atan(float x) { return f(atanD(x)); }
float atan2(float y, float x) { return f(atan2D(y, x)); }

float asin(float x) {
  const double d = x;
  if (std::isnan(d) || std::fabs(d) > 1.0) return std::numeric_limits<float>::quiet_NaN();
  return f(atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float acos(float x) {
  const double d = x;
  if (std::isnan(d) || std::fabs(d) > 1.0) return std::numeric_limits<float>::quiet_NaN();
  return f(atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float exp(float x) { return f(exp2D(static_cast<double>(x) * kLog2e)); }
float exp2(float x) { return f(exp2D(x)); }
float log(float x) { return f(logD(x)); }
float log10(float x) { return f(logD(x) / kLn10); }

float pow(float xf, float yf) {
  const double x = xf, y = yf;
  if (y == 0.0 || x == 1.0) return 1.f;
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
  const bool yInt = std::floor(y) == y;
  double sign = 1.0;
  double ax = x;
  if (x < 0) {
    if (!yInt) return std::numeric_limits<float>::quiet_NaN();
    if (isOddInteger(y)) sign = -1.0;
    ax = -x;
  }
  if (ax == 0.0) {
    const double mag = y > 0 ? 0.0 : kInf;
    return f((std::signbit(x) && isOddInteger(y)) ? -mag : mag);
  }
  if (std::isinf(y)) {
    if (ax == 1.0) return 1.f;
    return f((ax > 1.0) == (y > 0) ? kInf : 0.0);
  }
  if (std::isinf(ax)) return f(sign * (y > 0 ? kInf : 0.0));
  return f(sign * exp2D(y * (logD(ax) * kLog2e)));
}

glm::quat angleAxis(float angle, const glm::vec3& axis) {
  float s, c;
  sincos(angle * 0.5f, s, c);
  return glm::quat(c, axis * s);
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
  glm::quat z = b;
  float c = glm::dot(a, b);
  // The shorter way round.
  if (c < 0.f) {
    z = -b;
    c = -c;
  }
  if (c > 1.f - std::numeric_limits<float>::epsilon()) {
    // Nearly the same: a straight mix avoids dividing by a sine near zero.
    return glm::quat(glm::mix(a.w, z.w, t), glm::mix(a.x, z.x, t), glm::mix(a.y, z.y, t), glm::mix(a.z, z.z, t));
  }
  const float angle = acos(c);
  return (sin((1.f - t) * angle) * a + sin(t * angle) * z) / sin(angle);
}

}  // namespace eng::pmath
