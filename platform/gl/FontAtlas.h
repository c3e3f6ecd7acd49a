#pragma once
// A signed-distance glyph atlas for TrueType fonts (stb_truetype): one texture holds every face;
// text of any size draws the same glyphs scaled. Glyphs are baked the first time they are
// asked for, so start-up pays only for the text it shows.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// Metrics in em (multiply by the font size in pixels); y up from the baseline.
struct Glyph {
  float advance = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, em
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v0 at the quad's top
  bool empty = true;                     // nothing to draw (space)
};

struct FaceMetrics {
  float ascent = 0.8f, descent = -0.2f, lineGap = 0.0f;  // em
  float lineHeight() const { return ascent - descent + lineGap; }
};

enum class FontFace : uint8_t { Regular, Bold };

class FontAtlas {
 public:
  static constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr float kBakeSize = 40.0f;  // pixels per em in the atlas
  static constexpr int kPadding = 5;         // distance range each side of the outline, atlas px
  static constexpr int kOnEdge = 128;
  static constexpr float kDistScale = float(kOnEdge) / float(kPadding);
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 1024;

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // A bold path that fails to load falls back to the regular face; a regular one that fails
  // is an error (and the atlas stays empty).
  bool load(const std::string& regularPath, const std::string& boldPath, std::string* error);
  bool ready() const { return ready_; }

  // The glyph for a code point, baked now if it is new; the face's '?' when the font lacks it
  // or the atlas is full.
  Glyph glyph(FontFace face, uint32_t codepoint);
  bool hasGlyph(FontFace face, uint32_t codepoint) const;  // in the font, baked or not
  const FaceMetrics& metrics(FontFace face) const;
  int bakedCount() const { return baked_; }

  int width() const { return kWidth; }
  int height() const { return kHeight; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // one byte a texel, row 0 on top
  // Rows changed since the last clearDirty(), [first, last); empty when first >= last.
  int dirtyFirst() const { return dirtyFirst_; }
  int dirtyLast() const { return dirtyLast_; }
  void clearDirty() {
    dirtyFirst_ = kHeight;
    dirtyLast_ = 0;
  }

 private:
  struct Face;
  bool bake(int face, uint32_t codepoint, Glyph& out);
  const Glyph* find(int face, uint32_t codepoint) const;

  std::unique_ptr<Face> faces_[2];
  bool ready_ = false;
  int baked_ = 0;
  int penX_ = 1, penY_ = 1, shelf_ = 0;
  std::vector<uint8_t> pixels_;
  int dirtyFirst_ = kHeight, dirtyLast_ = 0;
};

}  // namespace plat
