/*
 * Loads two TrueType faces and bakes their glyphs on demand as distance fields into one shared
 * pixel buffer. glyph() looks in the face's cache through find(), calls bake() on a miss, and
 * stores the result, fallback included. bake() packs glyphs left to right in rows and widens the
 * dirty row range, which callers read and reset. load() must succeed first; until then glyph()
 * returns a blank Glyph.
 */
#include "platform/gl/FontAtlas.h"

#include <algorithm>
#include <cstdio>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if __has_include(<stb/stb_truetype.h>)
#include <stb/stb_truetype.h>
#else
#include <stb_truetype.h>
#endif

namespace plat {
namespace {

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok && !out.empty();
}

bool initFont(stbtt_fontinfo& info, const std::vector<unsigned char>& data) {
  int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  return offset >= 0 && stbtt_InitFont(&info, data.data(), offset) != 0;
}

}  // namespace

struct FontAtlas::Face {
  // info keeps a pointer into these bytes, so they must stay unchanged and live as long as it
  // does.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 0;  // font units to atlas pixels
  FaceMetrics metrics;
  Glyph latin[256];
  bool latinBaked[256] = {};
  std::vector<std::pair<uint32_t, Glyph>> extra;  // sorted by code point
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

const FaceMetrics& FontAtlas::metrics(FontFace face) const {
  static const FaceMetrics kNone{};
  return faces_[int(face)] ? faces_[int(face)]->metrics : kNone;
}

bool FontAtlas::load(const std::string& regularPath, const std::string& boldPath,
                     std::string* error) {
  // Clearing this first means a failed load leaves glyph() returning blanks, even if an earlier
  // load had succeeded.
  ready_ = false;
  auto regular = std::make_unique<Face>();
  if (!readFile(regularPath, regular->data) || !initFont(regular->info, regular->data)) {
    if (error) *error = "font: cannot load " + regularPath;
    return false;
  }
  auto bold = std::make_unique<Face>();
  if (!readFile(boldPath, bold->data) || !initFont(bold->info, bold->data)) {
    bold->data = regular->data;
    // The font info has to be set up again so that it points into bold's own copy of the bytes.
    initFont(bold->info, bold->data);
  }
  faces_[0] = std::move(regular);
  faces_[1] = std::move(bold);
  for (auto& f : faces_) {
    f->scale = stbtt_ScaleForMappingEmToPixels(&f->info, kBakeSize);
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&f->info, &asc, &desc, &gap);
    // Em per font unit. For a font with 2048 units per em, scale is 40/2048 and em is 1/2048, so
    // an ascent of 1536 becomes 0.75.
    const float em = f->scale / kBakeSize;
    f->metrics = {float(asc) * em, float(desc) * em, float(gap) * em};
  }
  pixels_.assign(size_t(kWidth) * size_t(kHeight), 0);
  penX_ = penY_ = 1;
  shelf_ = 0;
  baked_ = 0;
  clearDirty();
  ready_ = true;
  return true;
}

bool FontAtlas::hasGlyph(FontFace face, uint32_t cp) const {
  const Face* f = faces_[int(face)].get();
  return ready_ && f && stbtt_FindGlyphIndex(&f->info, int(cp)) != 0;
}

const Glyph* FontAtlas::find(int face, uint32_t cp) const {
  const Face& f = *faces_[face];
  if (cp < 256) return f.latinBaked[cp] ? &f.latin[cp] : nullptr;
  auto it = std::lower_bound(f.extra.begin(), f.extra.end(), cp,
                             [](const auto& e, uint32_t c) { return e.first < c; });
  return it != f.extra.end() && it->first == cp ? &it->second : nullptr;
}

bool FontAtlas::bake(int face, uint32_t cp, Glyph& g) {
  Face& f = *faces_[face];
  const int index = stbtt_FindGlyphIndex(&f.info, int(cp));
  // Index 0 is the font's missing-glyph entry, so it counts as not found.
  if (index == 0) return false;
  int adv, lsb;
  stbtt_GetGlyphHMetrics(&f.info, index, &adv, &lsb);
  g = Glyph{};
  g.advance = float(adv) * f.scale / kBakeSize;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf =
      stbtt_GetGlyphSDF(&f.info, f.scale, index, kPadding, kOnEdge, kDistScale, &w, &h, &xoff, &yoff);
  // This is still a success: the glyph keeps its advance and stays marked empty.
  if (!sdf) return true;  // a blank glyph such as a space
  // Starts a new row below the tallest glyph of this one. At penX_ 1000 a width of 30 gives 1031 >
  // 1024, so with penY_ 1 and shelf_ 48 the pen moves to (1, 50).
  if (penX_ + w + 1 > kWidth) {
    penX_ = 1;
    penY_ += shelf_ + 1;
    shelf_ = 0;
  }
  if (penY_ + h + 1 > kHeight || w + 2 > kWidth) {
    stbtt_FreeSDF(sdf, nullptr);
    return false;  // full
  }
  for (int row = 0; row < h; ++row)
    std::copy_n(sdf + row * w, w, &pixels_[size_t(penY_ + row) * kWidth + size_t(penX_)]);
  stbtt_FreeSDF(sdf, nullptr);
  g.empty = false;
  g.x0 = float(xoff) / kBakeSize;
  g.x1 = float(xoff + w) / kBakeSize;
  // stb_truetype measures y downwards, hence the sign change. A yoff of -30 and h of 38 give y0 =
  // -0.2 and y1 = 0.75.
  g.y0 = -float(yoff + h) / kBakeSize;
  g.y1 = -float(yoff) / kBakeSize;
  g.u0 = float(penX_) / float(kWidth);
  g.u1 = float(penX_ + w) / float(kWidth);
  g.v0 = float(penY_) / float(kHeight);
  g.v1 = float(penY_ + h) / float(kHeight);
  dirtyFirst_ = std::min(dirtyFirst_, penY_);
  dirtyLast_ = std::max(dirtyLast_, penY_ + h);
  penX_ += w + 1;
  shelf_ = std::max(shelf_, h);
  return true;
}

Glyph FontAtlas::glyph(FontFace faceId, uint32_t cp) {
  if (!ready_) return Glyph{};
  const int face = int(faceId);
  if (const Glyph* g = find(face, cp)) return *g;
  Glyph g;
  if (!bake(face, cp, g)) {
    // Missing from the font or no room: show '?' (which is then kept for this code point).
    if (cp == '?') {
      g = Glyph{};
      g.advance = 0.5f;
    } else {
      // The recursion goes one level deep at most, because '?' itself takes the branch above.
      g = glyph(faceId, '?');
    }
  } else {
    ++baked_;
  }
  Face& f = *faces_[face];
  if (cp < 256) {
    f.latin[cp] = g;
    f.latinBaked[cp] = true;
  } else {
    auto it = std::lower_bound(f.extra.begin(), f.extra.end(), cp,
                               [](const auto& e, uint32_t c) { return e.first < c; });
    // Inserting at the lower bound keeps the list sorted for find(). It may also move the
    // elements, so the glyph is returned by value.
    f.extra.insert(it, {cp, g});
  }
  return g;
}

}  // namespace plat
