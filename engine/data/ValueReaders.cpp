/*
 * Turns single JSON nodes into ints, floats, vectors and colours for scene loading. Each reader
 * checks the node's kind and range, then either writes its output and returns an empty string, or
 * returns a phrase saying what was expected and what was found. The readers share no state and add
 * no path or file name, so that context has to come from the caller.
 */
#include "engine/data/ValueReaders.h"

#include <climits>
#include <cmath>

#include "engine/data/LoadMessages.h"

namespace eng::data {

namespace {

using Kind = JsonTree::Kind;

}  // namespace

// The -1 for anything else lets readColor reject a bad digit by a sign test.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string readInt(const JsonTree& t, const JsonTree::Node& j, int& out) {
  if (j.kind == Kind::Int) {
    if (j.integer < INT_MIN || j.integer > INT_MAX) return "a whole number in the int range, got " + describe(t, j);
    out = static_cast<int>(j.integer);
    return {};
  }
  // A float with no fraction counts as whole, so 3.0 gives 3 while 3.5 falls through to the last
  // message.
  if (j.kind == Kind::Float && std::floor(j.number) == j.number) {
    // The range is checked before the cast, because converting an out-of-range double to int is
    // undefined.
    if (j.number < INT_MIN || j.number > INT_MAX) return "a whole number in the int range, got " + describe(t, j);
    out = static_cast<int>(j.number);
    return {};
  }
  return "a whole number, got " + describe(t, j);
}

std::string readFloat(const JsonTree& t, const JsonTree::Node& j, float& out) {
  // Tested first so that a number too large for a float gets the range message rather than being
  // called no number at all.
  if (j.kind == Kind::Float && !isNumber(j)) return "a number in the float range, got " + describe(t, j);
  if (!isNumber(j)) return "a number, got " + describe(t, j);
  out = toFloat(j);
  return {};
}

std::string readVec(const JsonTree& t, const JsonTree::Node& j, float* out, size_t n) {
  // Indexed by n, so n must be 2 or 3.
  static const char* const shapes[] = {"", "", "[x, y]", "[x, y, z]"};
  if (j.kind == Kind::Array && t.size(j) == n) {
    for (size_t i = 0; i < n; ++i) {
      const JsonTree::Node& e = t.at(j, i);
      if (!isNumber(e))
        return std::string(shapes[n]) + " (numbers), got " + describe(t, e) + " at " + std::to_string(i);
      out[i] = toFloat(e);
    }
    return {};
  }
  return std::string(shapes[n]) + ", got " + describe(t, j);
}

std::string readColor(const JsonTree& t, const JsonTree::Node& j, glm::vec4& out) {
  const std::string expected = "a colour [r, g, b, a] or \"#RRGGBB[AA]\", got ";
  if (j.kind == Kind::Array && (t.size(j) == 3 || t.size(j) == 4)) {
    // Starts at 1 so that three components leave alpha opaque; out is assigned only once every
    // component has been accepted.
    glm::vec4 c(1.f);
    for (size_t i = 0; i < t.size(j); ++i) {
      if (!isNumber(t.at(j, i))) return expected + describe(t, j);
      c[static_cast<int>(i)] = toFloat(t.at(j, i));
    }
    out = c;
    return {};
  }
  if (j.kind == Kind::String) {
    const std::string_view s = t.str(j);
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      glm::vec4 c(1.f);
      // Steps over digit pairs at 1, 3, 5 and perhaps 7, which i / 2 maps to channels 0 to 3:
      // "#FF8000" gives 1, 128/255, 0 and alpha 1.
      for (size_t i = 1; i < s.size(); i += 2) {
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return expected + describe(t, j);
        c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.f;
      }
      out = c;
      return {};
    }
  }
  return expected + describe(t, j);
}

}  // namespace eng::data
