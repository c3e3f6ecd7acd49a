/*
 * Tests text from bytes to quads: UTF-8 decoding, the atlas that bakes glyphs on demand, and the
 * layout that places them in a rectangle. Most tests lay out a string through the fixture and look
 * at the outer edges of the quads, the line count or the font size that was used. Positions are
 * compared with some slack, because a quad includes the padding of its distance field and so is
 * larger than the visible letter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/TextLayout.h"

using namespace plat;

namespace {

bool fontsPresent() {
  std::FILE* f = std::fopen(FontAtlas::kDefaultRegular, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

class TextTest : public ::testing::Test {
 protected:
  // A skip or a failed load here also keeps the test body from running, so the tests can use the
  // atlas without checking it.
  void SetUp() override {
    if (!fontsPresent()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    std::string error;
    ASSERT_TRUE(atlas.load(FontAtlas::kDefaultRegular, FontAtlas::kDefaultBold, &error)) << error;
  }
  std::vector<TextQuad> lay(const std::string& s, UiRect r, TextStyle st, TextResult* res = nullptr) {
    std::vector<TextQuad> q;
    TextResult tr = layout.layout(atlas, s, r, st, q);
    if (res) *res = tr;
    return q;
  }
  // With no quads the result is 1e9, which fails a comparison with a rectangle's edge.
  static float minX(const std::vector<TextQuad>& q) {
    float m = 1e9f;
    for (auto& t : q) m = std::min(m, t.x0);
    return m;
  }
  static float maxX(const std::vector<TextQuad>& q) {
    float m = -1e9f;
    for (auto& t : q) m = std::max(m, t.x1);
    return m;
  }
  FontAtlas atlas;
  TextLayout layout;
};

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> cps;
  };
  // Each malformed sequence gives one replacement for all its bytes, not one a byte. The last
  // literal is split because "a" would otherwise be read as a further hex digit of the escape.
  const Case cases[] = {
      {"Az", {'A', 'z'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},              // cut short
      {"\xC0\x80", {0xFFFD}},          // overlong
      {"\xED\xA0\x80", {0xFFFD}},      // a surrogate
      {"\xFF" "a", {0xFFFD, 'a'}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // The loop has no step of its own: decodeUtf8 moves i forward, and must do so on malformed
    // bytes too or the loop would not end.
    for (size_t i = 0; i < c.text.size();) got.push_back(decodeUtf8(c.text, i));
    EXPECT_EQ(got, c.cps) << c.text;
  }
}

TEST_F(TextTest, GlyphsAreBakedOnceWhenFirstUsed) {
  // The fixture, and its atlas with it, is new for each test, so the count starts from zero.
  EXPECT_EQ(atlas.bakedCount(), 0);
  Glyph a = atlas.glyph(FontFace::Regular, 'A');
  EXPECT_FALSE(a.empty);
  EXPECT_GT(a.advance, 0.4f);
  EXPECT_LT(a.advance, 1.0f);
  EXPECT_EQ(atlas.bakedCount(), 1);
  // The dirty range is empty when its first is not below its last. Baking a glyph opens it; asking
  // again for a baked one must leave it empty.
  EXPECT_LT(atlas.dirtyFirst(), atlas.dirtyLast());
  atlas.clearDirty();
  atlas.glyph(FontFace::Regular, 'A');
  EXPECT_EQ(atlas.bakedCount(), 1);
  EXPECT_GE(atlas.dirtyFirst(), atlas.dirtyLast());
  // The bold face is its own glyph, and wider.
  Glyph b = atlas.glyph(FontFace::Bold, 'A');
  EXPECT_GT(b.advance, a.advance);
  EXPECT_TRUE(atlas.glyph(FontFace::Regular, ' ').empty);
  // The distance field has its outline value inside the glyph's atlas box.
  const auto& px = atlas.pixels();
  // The glyph's box is in fractions of the atlas, so it is multiplied by the atlas size to walk
  // its texels; those above kOnEdge lie inside the outline.
  int inside = 0;
  for (int y = int(a.v0 * atlas.height()); y < int(a.v1 * atlas.height()); ++y)
    for (int x = int(a.u0 * atlas.width()); x < int(a.u1 * atlas.width()); ++x)
      inside += px[size_t(y) * atlas.width() + x] > FontAtlas::kOnEdge;
  EXPECT_GT(inside, 20);
}

TEST_F(TextTest, MissingGlyphsShowAQuestionMark) {
  Glyph q = atlas.glyph(FontFace::Regular, '?');
  Glyph missing = atlas.glyph(FontFace::Regular, 0x10FFFD);  // a private-use code point
  EXPECT_EQ(missing.u0, q.u0);
  EXPECT_EQ(missing.advance, q.advance);
  EXPECT_FALSE(atlas.hasGlyph(FontFace::Regular, 0x10FFFD));
  EXPECT_TRUE(atlas.hasGlyph(FontFace::Regular, 0xE9));
}

TEST_F(TextTest, MissingFontsAreReported) {
  // One atlas takes both loads, so a failed load must leave it able to load again.
  FontAtlas a;
  std::string error;
  EXPECT_FALSE(a.load("/nonexistent/font.ttf", FontAtlas::kDefaultBold, &error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_FALSE(a.ready());
  // Before a successful load a glyph can still be asked for, and comes back with no advance.
  EXPECT_EQ(a.glyph(FontFace::Regular, 'A').advance, 0.0f);
  // A missing bold face falls back to the regular one.
  ASSERT_TRUE(a.load(FontAtlas::kDefaultRegular, "/nonexistent/bold.ttf", &error));
  EXPECT_FLOAT_EQ(a.glyph(FontFace::Bold, 'A').advance, a.glyph(FontFace::Regular, 'A').advance);
}

TEST_F(TextTest, SpriteTagBecomesAnInlineIcon) {
  TextStyle st;
  st.fontSize = 40;
  st.halign = HAlign::Left;
  auto q = lay("12<sprite=0>", {0, 0, 400, 100}, st);
  // One quad each for "1" and "2", then the icon for the whole tag.
  ASSERT_EQ(q.size(), 3u);
  EXPECT_FALSE(q[0].icon);
  EXPECT_FALSE(q[1].icon);
  ASSERT_TRUE(q[2].icon);
  EXPECT_EQ(q[2].iconIndex, 0);
  EXPECT_NEAR(q[2].x1 - q[2].x0, TextLayout::kIconSize * 40, 1e-3f);
  EXPECT_NEAR(q[2].y1 - q[2].y0, TextLayout::kIconSize * 40, 1e-3f);
  EXPECT_GT(q[2].x0, q[1].x1 - 1.0f);
  // Malformed tags are plain text.
  for (const char* s : {"<sprite=>", "<sprite=0", "<sprite=a>", "<sprit=0>"}) {
    auto plain = lay(s, {0, 0, 400, 100}, st);
    for (auto& t : plain) EXPECT_FALSE(t.icon) << s;
    // These tags have nine or ten characters, so seven quads or more show that the text was drawn
    // and not swallowed.
    EXPECT_GE(plain.size(), 7u) << s;
  }
  auto quoted = lay("<sprite=\"3\">", {0, 0, 400, 100}, st);
  ASSERT_EQ(quoted.size(), 1u);
  EXPECT_EQ(quoted[0].iconIndex, 3);
}

TEST_F(TextTest, AlignsInTheRectangle) {
  const UiRect r{100, 200, 300, 80};
  TextStyle st;
  st.fontSize = 30;
  st.halign = HAlign::Left;
  st.valign = VAlign::Top;
  TextResult res;
  // Only this call fills res; the line count at the end of the test is its result.
  auto left = lay("Hello", r, st, &res);
  EXPECT_NEAR(minX(left), r.x, 4.0f);
  st.halign = HAlign::Right;
  auto right = lay("Hello", r, st);
  EXPECT_NEAR(maxX(right), r.x + r.w, 4.0f);
  st.halign = HAlign::Center;
  auto centre = lay("Hello", r, st);
  EXPECT_NEAR(0.5f * (minX(centre) + maxX(centre)), r.x + 0.5f * r.w, 3.0f);
  // Vertical: top sits under the rectangle's top, bottom above its bottom, middle between.
  const FaceMetrics& m = atlas.metrics(FontFace::Regular);
  auto baselineOf = [&](VAlign v) {
    st.valign = v;
    auto q = lay("x", r, st);  // 'x' sits on the baseline; its quad adds the field's padding
    // The quad starts kPadding atlas pixels below the baseline. Dividing by kBakeSize and
    // multiplying by the font size of 30 turns that into layout units.
    return q.at(0).y0 + float(FontAtlas::kPadding) / FontAtlas::kBakeSize * 30;
  };
  // Y grows upwards: the rectangle's top is 200 + 80 = 280, and the baseline lies one ascent below
  // it.
  EXPECT_NEAR(baselineOf(VAlign::Top), r.y + r.h - m.ascent * 30, 1.0f);
  EXPECT_NEAR(baselineOf(VAlign::Bottom), r.y - m.descent * 30, 1.0f);
  EXPECT_NEAR(baselineOf(VAlign::Middle),
              0.5f * (baselineOf(VAlign::Top) + baselineOf(VAlign::Bottom)), 1.0f);
  EXPECT_EQ(res.lines, 1);
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksAtNewlines) {
  TextStyle st;
  st.fontSize = 20;
  st.wrap = true;
  st.halign = HAlign::Left;
  const UiRect r{0, 0, 150, 400};
  TextResult res;
  auto q = lay("one two three four five six seven", r, st, &res);
  EXPECT_GE(res.lines, 3);
  EXPECT_LE(res.width, r.w);
  // The measured width must fit exactly, but the last quad may reach a little past it.
  EXPECT_LE(maxX(q), r.w + 2.0f);
  // Without wrapping it is one long line.
  st.wrap = false;
  lay("one two three four five six seven", r, st, &res);
  EXPECT_EQ(res.lines, 1);
  EXPECT_GT(res.width, r.w);
  // Wrapping is off here, so the three lines come from the newlines alone, and "\r\n" counts as
  // one break.
  lay("a\nb\r\nc", r, st, &res);
  EXPECT_EQ(res.lines, 3);
  // A word longer than the line stays whole.
  st.wrap = true;
  lay("incomprehensibilities", {0, 0, 40, 400}, st, &res);
  EXPECT_EQ(res.lines, 1);
}

TEST_F(TextTest, ShrinkToFitScalesDownOnlyWhenNeeded) {
  TextStyle st;
  st.fontSize = 60;
  st.shrinkToFit = true;
  TextResult res;
  lay("9,999,999 <sprite=0>", {0, 0, 120, 60}, st, &res);
  // The style keeps the size that was asked for; the result tells the size that was used.
  EXPECT_LT(res.fontSize, 60.0f);
  EXPECT_LE(res.width, 120.0f + 0.5f);
  lay("1", {0, 0, 120, 80}, st, &res);
  EXPECT_FLOAT_EQ(res.fontSize, 60.0f);
}

}  // namespace
