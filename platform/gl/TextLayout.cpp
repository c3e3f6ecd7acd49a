/*
 * Turns a label string into positioned quads in stages that share two buffers. tokenize() decodes
 * the text into tokens with advances in em, breakLines() groups token ranges into lines, and
 * layout() scales and places them. Since tokens do not depend on the font size, shrink-to-fit
 * repeats only breakLines(), with a wider limit in em. tokens_ and lines_ describe the latest
 * call, so the stages must run in that order, and widest() reads whatever breakLines() left.
 */
#include "platform/gl/TextLayout.h"

#include <algorithm>

namespace plat {

// Needs i < s.size(): the lead byte is read unchecked. i moves by at least one byte, so a loop
// over malformed text still ends; a bad continuation byte is not consumed and is decoded next as a
// lead byte.
uint32_t decodeUtf8(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra;
  uint32_t cp;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  // The smallest code point for each count of extra bytes, which refuses overlong forms: C0 80
  // decodes to 0, below 0x80, and yields U+FFFD.
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

namespace {

// "<sprite=N>" at text[i]: its length and N, or 0.
size_t spriteTag(std::string_view s, size_t i, int& index) {
  constexpr std::string_view kOpen = "<sprite=";
  // compare() stops at the end of s, so a tag cut short is merely unequal.
  if (s.compare(i, kOpen.size(), kOpen) != 0) return 0;
  size_t k = i + kOpen.size();
  if (k < s.size() && s[k] == '"') ++k;
  int n = 0;
  size_t digits = 0;
  // Six digits keep n well inside int; a seventh fails the '>' test below and the whole tag stays
  // plain text.
  while (k < s.size() && s[k] >= '0' && s[k] <= '9' && digits < 6) {
    n = n * 10 + (s[k] - '0');
    ++k;
    ++digits;
  }
  if (digits == 0) return 0;
  if (k < s.size() && s[k] == '"') ++k;
  if (k >= s.size() || s[k] != '>') return 0;
  index = n;
  return k + 1 - i;
}

}  // namespace

void TextLayout::tokenize(FontAtlas& atlas, FontFace face, std::string_view text) {
  tokens_.clear();
  size_t i = 0;
  while (i < text.size()) {
    int icon = 0;
    if (size_t n = spriteTag(text, i, icon)) {
      tokens_.push_back({0, icon, kIconAdvance});
      i += n;
      continue;
    }
    uint32_t cp = decodeUtf8(text, i);
    // Dropped so that "\r\n" makes one break.
    if (cp == '\r') continue;
    if (cp == '\n') {
      tokens_.push_back({'\n', 0, 0});
      continue;
    }
    if (cp == '\t') cp = ' ';
    tokens_.push_back({cp, 0, atlas.glyph(face, cp).advance});
  }
}

// Greedy wrapping. With advances of 0.5 and a limit of 2, "ab cd" overflows at 'd': the line
// becomes "ab" (width 1), and "c" is carried over with width 0.5.
void TextLayout::breakLines(float maxWidth, bool wrap) {
  lines_.clear();
  size_t begin = 0;
  float width = 0;
  size_t lastSpace = SIZE_MAX;  // token index of the last space on this line
  float widthAtSpace = 0;
  for (size_t k = 0; k < tokens_.size(); ++k) {
    const Token& t = tokens_[k];
    if (t.codepoint == '\n') {
      lines_.push_back({begin, k, width});
      begin = k + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    // A space never forces a break, and a word with no space before it on the line runs past the
    // limit unbroken.
    if (wrap && width + t.advance > maxWidth && t.codepoint != ' ' && lastSpace != SIZE_MAX) {
      // Break at the last space: it ends this line and is not drawn.
      lines_.push_back({begin, lastSpace, widthAtSpace});
      begin = lastSpace + 1;
      width = 0;
      for (size_t j = begin; j < k; ++j) width += tokens_[j].advance;
      lastSpace = SIZE_MAX;
    }
    if (t.codepoint == ' ') {
      lastSpace = k;
      widthAtSpace = width;
    }
    width += t.advance;
  }
  // Pushed even when empty, so lines_.size() - 1 cannot wrap round in layout().
  lines_.push_back({begin, tokens_.size(), width});
  // Trailing spaces do not count towards alignment.
  for (Line& l : lines_)
    while (l.end > l.begin && tokens_[l.end - 1].codepoint == ' ') {
      l.width -= tokens_[l.end - 1].advance;
      --l.end;
    }
}

float TextLayout::widest() const {
  float w = 0;
  for (const Line& l : lines_) w = std::max(w, l.width);
  return w;
}

TextResult TextLayout::layout(FontAtlas& atlas, std::string_view text, const UiRect& rect,
                              const TextStyle& style, std::vector<TextQuad>& out) {
  TextResult r;
  if (!atlas.ready() || style.fontSize <= 0) return r;
  const FontFace face = style.bold ? FontFace::Bold : FontFace::Regular;
  const FaceMetrics& m = atlas.metrics(face);
  tokenize(atlas, face, text);

  float size = style.fontSize;
  breakLines(rect.w / size, style.wrap);
  if (style.shrinkToFit) {
    auto blockHeight = [&](float s) {
      return (m.ascent - m.descent + float(lines_.size() - 1) * m.lineHeight()) * s;
    };
    // Each try shrinks by at least 5%, since rewrapping changes the line count. With rect.w 100
    // and a widest line of 4 em at size 30 (120 px), the next size is min(25, 28.5) = 25. After
    // twelve tries the last size stands, fitting or not.
    for (int attempt = 0; attempt < 12; ++attempt) {
      bool fitsW = widest() * size <= rect.w + 0.01f;
      bool fitsH = blockHeight(size) <= rect.h + 0.01f;
      if (fitsW && fitsH) break;
      float s = size;
      if (!fitsW) s = std::min(s, rect.w / widest());
      if (!fitsH) s = std::min(s, rect.h / blockHeight(1.0f));
      size = std::min(s, size * 0.95f);
      breakLines(rect.w / size, style.wrap);
    }
  }

  const float lineH = m.lineHeight() * size;
  const float block = (m.ascent - m.descent) * size + float(lines_.size() - 1) * lineH;
  float top;  // top of the first line's box
  switch (style.valign) {
    case VAlign::Top:
      top = rect.y + rect.h;
      break;
    case VAlign::Bottom:
      top = rect.y + block;
      break;
    default:
      // Centres the block: y 10, height 100 and block 40 give top 80, leaving 30 above and below.
      top = rect.y + 0.5f * (rect.h + block);
      break;
  }
  float baseline = top - m.ascent * size;
  for (const Line& l : lines_) {
    float w = l.width * size;
    float x = rect.x;
    if (style.halign == HAlign::Center) x += 0.5f * (rect.w - w);
    if (style.halign == HAlign::Right) x += rect.w - w;
    for (size_t k = l.begin; k < l.end; ++k) {
      const Token& t = tokens_[k];
      if (t.codepoint == 0) {
        float pad = 0.5f * (kIconAdvance - kIconSize) * size;
        float y0 = baseline + kIconBottom * size;
        out.push_back({x + pad, y0, x + pad + kIconSize * size, y0 + kIconSize * size, 0, 0, 1, 1,
                       true, t.icon});
      } else {
        // An empty glyph adds no quad but still advances x. The v coordinates are swapped so that
        // v1 lands on the lower edge.
        const Glyph g = atlas.glyph(face, t.codepoint);
        if (!g.empty)
          out.push_back({x + g.x0 * size, baseline + g.y0 * size, x + g.x1 * size,
                         baseline + g.y1 * size, g.u0, g.v1, g.u1, g.v0, false, 0});
      }
      x += t.advance * size;
    }
    baseline -= lineH;
  }
  r.fontSize = size;
  r.lines = int(lines_.size());
  r.width = widest() * size;
  r.height = block;
  return r;
}

}  // namespace plat
