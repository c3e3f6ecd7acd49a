#pragma once
// Whole numbers from the command line and from replay files, parsed without exceptions.
#include <charconv>
#include <string_view>
#include <system_error>

namespace eng {

// A whole number >= 0 written in decimal digits only (no sign, no spaces), within T's range.
template <class T>
bool parseWhole(std::string_view s, T& out) {
  T v{};
  const char* end = s.data() + s.size();
  const auto [p, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || s[0] == '-' || ec != std::errc() || p != end) return false;
  out = v;
  return true;
}

}  // namespace eng
