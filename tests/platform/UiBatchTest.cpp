#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>

#include "AllocCounter.h"
#include "platform/gl/UiBatch.h"

using namespace plat;

namespace {

class UiBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::FILE* f = std::fopen(FontAtlas::kDefaultRegular, "rb");
    if (!f) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    std::fclose(f);
    std::string error;
    ASSERT_TRUE(atlas.load(FontAtlas::kDefaultRegular, FontAtlas::kDefaultBold, &error)) << error;
  }
  static UiItem panel(UiRect r, glm::vec4 c) {
    UiItem it;
    it.kind = UiKind::Panel;
    it.rect = r;
    it.color = c;
    return it;
  }
  static int mode(const UiVertex& v) { return int(v.params.x + 0.5f); }
  FontAtlas atlas;
  UiBatch batch;
  FrameDesc frame;
};

TEST_F(UiBatchTest, ItemsBecomeQuadsInOrder) {
  frame.ui.push_back(panel({0, 0, 100, 50}, {1, 0, 0, 1}));
  UiItem label;
  label.color = {0, 1, 0, 1};
  label.rect = {0, 0, 200, 50};
  frame.addText(label, "ab <sprite=0>");
  UiItem icon;
  icon.kind = UiKind::Icon;
  icon.rect = {10, 10, 20, 20};
  frame.ui.push_back(icon);
  batch.build(frame, atlas);
  const auto& v = batch.vertices();
  ASSERT_EQ(batch.quadCount(), 5u);  // panel, a, b, inline coin, icon
  EXPECT_EQ(mode(v[0]), int(UiMode::Solid));
  EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(v[0].pos, glm::vec2(0, 0));
  EXPECT_EQ(v[2].pos, glm::vec2(100, 50));
  EXPECT_EQ(mode(v[4]), int(UiMode::Glyph));
  EXPECT_EQ(v[4].color, glm::vec4(0, 1, 0, 1));
  EXPECT_GT(v[4].size.w, 0.0f);  // screen pixels per atlas pixel, for the edge
  EXPECT_EQ(mode(v[12]), int(UiMode::Coin));
  EXPECT_EQ(v[12].color, glm::vec4(1, 1, 1, 1));  // the coin keeps its own colours
  EXPECT_EQ(mode(v[16]), int(UiMode::Coin));
}

// Consecutive quads of one shader share a draw; the order of the items is kept across draws.
TEST_F(UiBatchTest, RunsOfOneShaderInOrder) {
  frame.ui.push_back(panel({0, 0, 10, 10}, {1, 1, 1, 1}));
  UiItem bar = panel({0, 0, 10, 10}, {1, 1, 1, 1});
  bar.fill = FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  frame.ui.push_back(bar);
  UiItem dial = bar;
  dial.fill = FillMethod::Radial360;
  frame.ui.push_back(dial);
  dial.fillAmount = 1.0f;  // a full dial is a plain panel
  frame.ui.push_back(dial);
  UiItem label;
  label.rect = {0, 0, 200, 50};
  frame.addText(label, "ab");
  UiItem picture = panel({0, 0, 10, 10}, {1, 1, 1, 1});
  picture.kind = UiKind::Image;
  picture.picture = true;
  frame.ui.push_back(picture);
  frame.addText(label, "c <sprite=0>");
  // Flat colour at full alpha is drawn without blending, so it does not share a draw with a
  // see-through one.
  frame.ui.push_back(panel({0, 0, 10, 10}, {1, 1, 1, 1}));
  frame.ui.push_back(panel({0, 0, 10, 10}, {1, 1, 1, 0.5f}));
  batch.build(frame, atlas);
  struct Want {
    UiPass pass;
    uint32_t first, count;
    bool opaque = false;
  };
  // Square-cornered panels whose fill is whole or none are flat colour.
  const Want want[] = {{UiPass::Flat, 0, 1, true}, {UiPass::Solid, 1, 1},   {UiPass::Radial, 2, 1},
                       {UiPass::Flat, 3, 1, true}, {UiPass::Glyph, 4, 2},   {UiPass::Picture, 6, 1},
                       {UiPass::Glyph, 7, 1},      {UiPass::Coin, 8, 1},    {UiPass::Flat, 9, 1, true},
                       {UiPass::Flat, 10, 1}};
  const auto& runs = batch.runs();
  ASSERT_EQ(runs.size(), std::size(want));
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].pass, want[i].pass) << "run " << i;
    EXPECT_EQ(runs[i].opaque, want[i].opaque) << "run " << i;
    EXPECT_EQ(runs[i].firstQuad, want[i].first) << "run " << i;
    EXPECT_EQ(runs[i].quadCount, want[i].count) << "run " << i;
  }
  EXPECT_EQ(runs.back().firstQuad + runs.back().quadCount, batch.quadCount());
}

// A rounded panel: a flat inside and shaded edges that tile the rect exactly, with the quad's
// own coordinates, so the edges look as one quad would; a turned panel stays one quad.
TEST_F(UiBatchTest, RoundedPanelsSplitIntoFlatInsideAndShadedEdges) {
  UiItem round = panel({100, 200, 300, 60}, {1, 1, 1, 0.5f});
  round.cornerRadius = 20;
  frame.ui.push_back(round);
  UiItem pill = round;
  pill.cornerRadius = 1000;  // capped at half the height
  frame.ui.push_back(pill);
  UiItem narrow = round;
  narrow.rect = {0, 0, 30, 60};  // no room inside the rounded ends
  frame.ui.push_back(narrow);
  UiItem turned = round;
  turned.rotation = 0.3f;
  frame.ui.push_back(turned);
  batch.build(frame, atlas);
  const auto& v = batch.vertices();
  ASSERT_EQ(batch.quadCount(), 12u);
  for (int item = 0; item < 2; ++item) {
    const float m = item == 0 ? 20.0f : 30.0f;
    float area = 0;
    int flat = 0;
    for (size_t q = size_t(item) * 5; q < size_t(item) * 5 + 5; ++q) {
      const UiVertex& a = v[q * 4];
      const UiVertex& c = v[q * 4 + 2];
      area += (c.pos.x - a.pos.x) * (c.pos.y - a.pos.y);
      EXPECT_EQ(a.size, glm::vec4(300, 60, item == 0 ? 20 : 1000, 0));
      for (const UiVertex* p : {&a, &c}) {
        EXPECT_NEAR(p->uv.x, (p->pos.x - 100) / 300, 1e-6f);
        EXPECT_NEAR(p->uv.y, (p->pos.y - 200) / 60, 1e-6f);
      }
      if (a.pos == glm::vec2(100 + m, 201) && c.pos == glm::vec2(400 - m, 259)) ++flat;
    }
    EXPECT_FLOAT_EQ(area, 300.0f * 60.0f) << "item " << item;
    EXPECT_EQ(flat, 1) << "item " << item;
  }
  const auto& runs = batch.runs();
  // Edges of one panel and the next share a draw.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[1].pass, UiPass::Flat);
  EXPECT_EQ(runs[1].quadCount, 1u);
  EXPECT_EQ(runs[2].quadCount, 4u);
  EXPECT_EQ(runs[3].pass, UiPass::Flat);
  EXPECT_EQ(runs[4].pass, UiPass::Solid);
  EXPECT_EQ(runs[4].firstQuad, 8u);
  EXPECT_EQ(runs[4].quadCount, 4u);  // the last edges, then the narrow and the turned one whole
}

TEST_F(UiBatchTest, DimmedInvisibleAndEmptyItems) {
  UiItem dim = panel({0, 0, 10, 10}, {1, 0.5f, 0.25f, 1});
  dim.dimmed = true;
  frame.ui.push_back(dim);
  frame.ui.push_back(panel({0, 0, 10, 10}, {1, 1, 1, 0}));  // transparent: skipped
  frame.ui.push_back(panel({0, 0, 0, 10}, {1, 1, 1, 1}));   // no area: skipped
  UiItem empty = panel({0, 0, 10, 10}, {1, 1, 1, 1});
  empty.fill = FillMethod::Radial360;
  empty.fillAmount = 0;  // nothing filled: skipped
  frame.ui.push_back(empty);
  UiItem dimLabel;
  dimLabel.dimmed = true;
  dimLabel.rect = {0, 0, 100, 40};
  frame.addText(dimLabel, "<sprite=0>");
  batch.build(frame, atlas);
  ASSERT_EQ(batch.quadCount(), 2u);
  EXPECT_EQ(batch.vertices()[0].color, dimmedColor({1, 0.5f, 0.25f, 1}));
  EXPECT_LT(dimmedColor({1, 1, 1, 1}).r, 1.0f);
  EXPECT_EQ(batch.vertices()[4].color, dimmedColor({1, 1, 1, 1}));
}

TEST_F(UiBatchTest, FillRotationAndClipReachTheVertices) {
  UiItem it = panel({100, 100, 40, 20}, {1, 1, 1, 1});
  it.fill = FillMethod::Horizontal;
  it.fillOrigin = FillOrigin::Right;
  it.fillClockwise = false;
  it.fillAmount = 0.25f;
  it.cornerRadius = 6;
  it.rotation = 1.57079633f;  // a quarter turn about the centre
  it.clipped = true;
  it.clipRect = {0, 0, 130, 500};
  frame.ui.push_back(it);
  batch.build(frame, atlas);
  const auto& v = batch.vertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].params, glm::vec4(float(UiMode::Solid), float(FillMethod::Horizontal), 0.25f,
                                   float(FillOrigin::Right)));
  EXPECT_EQ(v[0].size, glm::vec4(40, 20, 6, 0));
  EXPECT_EQ(v[0].clip, glm::vec4(0, 0, 130, 500));
  // Bottom-left (100, 100) turns to (130, 90) about the centre (120, 110).
  EXPECT_NEAR(v[0].pos.x, 130.0f, 1e-4f);
  EXPECT_NEAR(v[0].pos.y, 90.0f, 1e-4f);
  EXPECT_EQ(v[0].uv, glm::vec2(0, 0));  // the fill follows the item, not the screen
}

// Clipping: a quad that is not turned is cut to its clip rectangle, its coordinates across it
// kept, so no pixel needs testing; one wholly outside is dropped; a turned quad that crosses
// the rectangle is left whole in a run whose pixels are tested.
TEST_F(UiBatchTest, ClippedQuadsAreCutOrTested) {
  UiItem cut = panel({100, 100, 40, 20}, {1, 1, 1, 1});
  cut.fill = FillMethod::Horizontal;
  cut.fillAmount = 0.5f;  // one quad with the panel's shader
  cut.clipped = true;
  cut.clipRect = {110, 90, 100, 25};  // keeps x 110..140, y 100..115
  frame.ui.push_back(cut);
  UiItem outside = cut;
  outside.clipRect = {0, 0, 50, 50};
  frame.ui.push_back(outside);
  UiItem turned = cut;
  turned.rotation = 0.5f;
  frame.ui.push_back(turned);
  UiItem turnedInside = turned;
  turnedInside.clipRect = {0, 0, 500, 500};
  frame.ui.push_back(turnedInside);
  UiItem turnedOutside = turned;
  turnedOutside.clipRect = {300, 300, 10, 10};
  frame.ui.push_back(turnedOutside);
  batch.build(frame, atlas);
  const auto& v = batch.vertices();
  ASSERT_EQ(batch.quadCount(), 3u);
  EXPECT_EQ(v[0].pos, glm::vec2(110, 100));
  EXPECT_EQ(v[2].pos, glm::vec2(140, 115));
  EXPECT_NEAR(v[0].uv.x, 0.25f, 1e-6f);
  EXPECT_NEAR(v[0].uv.y, 0.0f, 1e-6f);
  EXPECT_NEAR(v[2].uv.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v[2].uv.y, 0.75f, 1e-6f);
  EXPECT_EQ(v[0].size, glm::vec4(40, 20, 0, 0));  // the panel's own size, for its fill
  const auto& runs = batch.runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[0].clipTest);
  EXPECT_TRUE(runs[1].clipTest);
  EXPECT_EQ(runs[1].firstQuad, 1u);
  EXPECT_FALSE(runs[2].clipTest);
  // A glyph's atlas coordinates are cut the same way.
  frame.clear();
  UiItem label;
  label.rect = {0, 0, 200, 50};
  frame.addText(label, "W");
  batch.build(frame, atlas);
  ASSERT_EQ(batch.quadCount(), 1u);
  const UiVertex whole0 = batch.vertices()[0], whole2 = batch.vertices()[2];
  frame.clear();
  label.clipped = true;
  const float midX = 0.5f * (whole0.pos.x + whole2.pos.x);
  label.clipRect = {midX, -100, 500, 500};
  frame.addText(label, "W");
  batch.build(frame, atlas);
  ASSERT_EQ(batch.quadCount(), 1u);
  const UiVertex half0 = batch.vertices()[0], half2 = batch.vertices()[2];
  EXPECT_FLOAT_EQ(half0.pos.x, midX);
  EXPECT_EQ(half2.pos, whole2.pos);
  EXPECT_NEAR(half0.uv.x, 0.5f * (whole0.uv.x + whole2.uv.x), 1e-6f);
  EXPECT_EQ(half2.uv, whole2.uv);
}

TEST_F(UiBatchTest, AWarmFrameAllocatesNothing) {
  auto fill = [&] {
    frame.clear();
    for (int i = 0; i < 40; ++i) {
      frame.ui.push_back(panel({float(i), 0, 50, 50}, {1, 1, 1, 1}));
      UiItem label;
      label.rect = {0, 0, 200, 40};
      label.wrap = i % 2 == 0;
      frame.addText(label, i % 3 ? "Level 12" : "1.2K <sprite=0> coins to collect");
    }
  };
  fill();
  batch.build(frame, atlas);  // warms buffers and bakes the glyphs
  alloc_counter::start();
  fill();
  batch.build(frame, atlas);
  EXPECT_EQ(alloc_counter::stop(), 0);
  EXPECT_GT(batch.quadCount(), 300u);
}

}  // namespace

// A glyph's quad stops a pixel outside its outline (the atlas pads each glyph with its whole
// distance range): every pixel it leaves out of the padded box shows nothing, and the atlas
// coordinates of what it keeps are those of the padded box.
TEST_F(UiBatchTest, GlyphQuadsLeaveOutOnlyPixelsThatShowNothing) {
  const std::vector<uint8_t>& texels = atlas.pixels();
  // The shader's lookup: bilinear between texel centres, clamped at the atlas's edge.
  auto sample = [&](float u, float v) {
    const float x = u * float(atlas.width()) - 0.5f, y = v * float(atlas.height()) - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int tx, int ty) {
      tx = std::clamp(tx, 0, atlas.width() - 1);
      ty = std::clamp(ty, 0, atlas.height() - 1);
      return float(texels[size_t(ty) * size_t(atlas.width()) + size_t(tx)]);
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) + (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
  };
  for (const float size : {11.0f, 24.0f, 40.0f, 96.0f}) {
    for (const bool bold : {false, true}) {
      UiItem label;
      label.rect = {3.3f, 7.7f, 900, 200};
      label.fontSize = size;
      label.bold = bold;
      const char* text = "Wg.,|@-";
      frame = FrameDesc{};
      frame.addText(label, text);
      batch.build(frame, atlas);
      TextLayout layout;
      std::vector<TextQuad> padded;
      const TextResult res = layout.layout(atlas, text, label.rect, {size, label.halign, label.valign, bold, false, false}, padded);
      const float pxPerAtlas = res.fontSize / FontAtlas::kBakeSize;
      const auto& v = batch.vertices();
      ASSERT_EQ(v.size(), padded.size() * 4) << size;
      size_t left = 0;
      for (size_t g = 0; g < padded.size(); ++g) {
        const TextQuad& q = padded[g];
        const glm::vec2 lo = glm::min(v[4 * g].pos, v[4 * g + 2].pos), hi = glm::max(v[4 * g].pos, v[4 * g + 2].pos);
        const auto uvAt = [&](float x, float y) {
          return glm::vec2(q.u0 + (q.u1 - q.u0) * (x - q.x0) / (q.x1 - q.x0), q.v0 + (q.v1 - q.v0) * (y - q.y0) / (q.y1 - q.y0));
        };
        for (int k : {0, 2}) {
          const glm::vec2 want = uvAt(v[4 * g + k].pos.x, v[4 * g + k].pos.y);
          EXPECT_NEAR(v[4 * g + k].uv.x, want.x, 1e-6f);
          EXPECT_NEAR(v[4 * g + k].uv.y, want.y, 1e-6f);
        }
        EXPECT_LT(hi.x - lo.x, std::abs(q.x1 - q.x0)) << "the quad is trimmed at " << size;
        for (float y = std::floor(std::min(q.y0, q.y1)) + 0.5f; y < std::max(q.y0, q.y1); y += 1.0f) {
          for (float x = std::floor(std::min(q.x0, q.x1)) + 0.5f; x < std::max(q.x0, q.x1); x += 1.0f) {
            if (x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y) continue;
            const glm::vec2 uv = uvAt(x, y);
            const float d = (sample(uv.x, uv.y) - float(FontAtlas::kOnEdge)) / FontAtlas::kDistScale * pxPerAtlas;
            ASSERT_LE(d + 0.5f, 0.0f) << "a pixel left out at (" << x << ", " << y << ") of glyph " << g << " at size " << size;
            ++left;
          }
        }
      }
      EXPECT_GT(left, 0u) << size;
    }
  }
}
