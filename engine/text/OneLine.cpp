/*
 * Rewrites text in one pass, looking up to two bytes ahead so that a multi-byte UTF-8 control or
 * separator is replaced whole.
 */
#include "engine/text/OneLine.h"

#include <cstdio>

namespace eng {

std::string oneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto hex = [&](const char* format, unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, format, v);
    out += b;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Past the end these read as 0, which matches no trailing byte, so a sequence cut short is
    // copied unchanged.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      hex("\\x%02x", c);
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {  // U+0080..U+009F
      hex("\\u%04x", next);
      ++i;
    } else if (c == 0xe2 && next == 0x80 && (third == 0xa8 || third == 0xa9)) {  // U+2028, U+2029
      // For the bytes e2 80 a8 this is 0x2000 + 0xa8 - 0x80 = 0x2028.
      hex("\\u%04x", 0x2000u + third - 0x80u);
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace eng
