/*
 * Turns values, numbers and text positions into the words of the loader's messages, and collects
 * the finished lines. Sink joins file, path and message and passes the whole through oneLine; the
 * other functions only return or extend strings.
 */
#include "engine/data/LoadMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/text/OneLine.h"

namespace eng::data {

namespace {

using Kind = JsonTree::Kind;

// The shortest decimal that reads back as the same double.
std::string exact(double v) {
  char b[40];
  // Tries one digit more each time, so 0.1 stops at "0.1"; 17 significant digits are enough for
  // any double.
  for (int p = 1; p <= 17; ++p) {
    std::snprintf(b, sizeof b, "%.*g", p, v);
    if (std::strtod(b, nullptr) == v) break;
  }
  return b;
}

// At most max bytes of s, not cutting a UTF-8 sequence in two.
std::string_view prefix(std::string_view s, size_t max) {
  if (s.size() <= max) return s;
  // s[n] is the first byte left out. While it is a continuation byte the cut lies inside a
  // character, so it moves back to that character's first byte.
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xc0) == 0x80) --n;
  return s.substr(0, n);
}

}  // namespace

void Sink::add(const std::string& path, const std::string& msg) const {
  lines->push_back(oneLine(*file + ": " + path + ": " + msg));
}

std::string describe(const JsonTree& t, const JsonTree::Node& n) {
  switch (n.kind) {
    case Kind::Object:
      return "an object";
    case Kind::Array:
      return "a list";
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return n.boolean ? "true" : "false";
    case Kind::Int:
      return std::to_string(n.integer);
    case Kind::Float:
      return exact(n.number);
    case Kind::String: {
      const std::string_view s = t.str(n);
      // 37 bytes and the three dots make 40, so a shortened string is no longer than the longest
      // one shown whole.
      return s.size() <= 40 ? "\"" + std::string(s) + "\"" : "\"" + std::string(prefix(s, 37)) + "...\"";
    }
  }
  return {};
}

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

std::string entries(size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

// Writes the digits backwards from the end of the buffer: 12 becomes 2, 1, then the slash. The do
// loop makes 0 come out as "/0".
void appendIndex(std::string& s, size_t i) {
  char b[24];
  char* p = b + sizeof b;
  do {
    *--p = static_cast<char>('0' + i % 10);
    i /= 10;
  } while (i);
  *--p = '/';
  s.append(p, static_cast<size_t>(b + sizeof b - p));
}

std::string whereInText(std::string_view text, size_t byte) {
  const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < end; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

// A message without the expected prefix comes back whole.
std::string parseReason(const std::string& what) {
  const size_t at = what.find("parse error");
  const size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace eng::data
