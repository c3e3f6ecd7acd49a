#pragma once
// Lays a label out into glyph and icon quads: UTF-8, "\n", "<sprite=N>" inline icons,
// alignment in a rectangle, optional word wrap and shrink-to-fit. Buffers are reused.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/FrameDesc.h"

namespace plat {

struct TextStyle {
  float fontSize = 32.0f;
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool bold = false;
  bool wrap = false;
  bool shrinkToFit = false;
};

// Pixels, y up. Glyph quads carry atlas coordinates; icon quads carry the icon index.
struct TextQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
  bool icon;
  int iconIndex;
};

struct TextResult {
  float fontSize = 0;  // after shrink-to-fit
  int lines = 0;
  float width = 0;  // widest line, pixels
  float height = 0;
};

class TextLayout {
 public:
  // Appends to out; returns what was laid out.
  TextResult layout(FontAtlas& atlas, std::string_view text, const UiRect& rect,
                    const TextStyle& style, std::vector<TextQuad>& out);

  static constexpr float kIconAdvance = 1.1f;  // em
  static constexpr float kIconSize = 0.95f;    // em, square
  static constexpr float kIconBottom = -0.12f;  // em below the baseline

 private:
  struct Token {
    uint32_t codepoint;  // 0 for an icon, '\n' for a break
    int icon;
    float advance;  // em
  };
  struct Line {
    size_t begin, end;  // tokens
    float width;        // em
  };
  void tokenize(FontAtlas& atlas, FontFace face, std::string_view text);
  void breakLines(float maxWidthEm, bool wrap);
  float widest() const;

  std::vector<Token> tokens_;
  std::vector<Line> lines_;
};

// Decodes one UTF-8 code point at text[i], advancing i; malformed bytes yield U+FFFD.
uint32_t decodeUtf8(std::string_view text, size_t& i);

}  // namespace plat
