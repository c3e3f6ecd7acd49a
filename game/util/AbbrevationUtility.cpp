/*
 * Turns an amount into a short label by picking a scale from its size, then rounding with one of
 * two helpers: whole numbers with commas, or at most one decimal.
 */
#include "game/util/AbbrevationUtility.h"

#include <cmath>
#include <cstdio>

namespace {

// "#,0": whole number, half away from zero, comma groups.
std::string grouped(float v) {
  const double r = std::round(static_cast<double>(v));
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(r));
  std::string d = digits, out;
  const int n = static_cast<int>(d.size());
  for (int i = 0; i < n; ++i) {
    out += d[static_cast<size_t>(i)];
    // A comma follows a digit when a multiple of three digits remains, except after the last:
    // 1234567 becomes 1,234,567.
    if ((n - 1 - i) % 3 == 0 && i != n - 1) out += ',';
  }
  // The digits were printed without a sign, so -0.4, which rounds to zero, gives "0" and not "-0".
  return (r < 0 ? "-" : "") + out;
}

// "0.#": one decimal, half away from zero, the decimal left out when it is 0.
std::string oneDecimal(float v) {
  // Rounding in tenths first lets the whole-number test see the final value: 99.96 becomes 1000
  // tenths and prints as "100".
  const double tenths = std::round(static_cast<double>(v) * 10.0);
  char b[48];
  if (std::fmod(std::fabs(tenths), 10.0) == 0)
    std::snprintf(b, sizeof b, "%.0f", tenths / 10.0);
  else
    std::snprintf(b, sizeof b, "%.1f", tenths / 10.0);
  return b;
}

}  // namespace

// Limits are tested from the largest down: 12345 gives "12.3K", 1234567 gives "1,235K", and
// anything under 10000, negatives included, is written in full.
std::string AbbrevationUtility::AbbreviateNumber(float num) {
  if (num >= 100000000.f) return grouped(num / 1000000.f) + "M";
  if (num >= 10000000.f) return oneDecimal(num / 1000000.f) + "M";
  if (num >= 100000.f) return grouped(num / 1000.f) + "K";
  if (num >= 10000.f) return oneDecimal(num / 1000.f) + "K";
  return grouped(num);
}
