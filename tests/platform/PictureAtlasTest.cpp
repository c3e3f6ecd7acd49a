/*
 * Checks the atlas that draws layered pictures into one shared image and hands back their texture
 * regions. find looks a picture up by its content, draws it if absent and fills in the region as
 * (u0, v0, u1, v1); the tests then read the pixels there, or watch count and revision to see what
 * was drawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gl/PictureAtlas.h"

using namespace plat;

namespace {

std::vector<eng::PictureLayer> disc(glm::vec4 c, glm::vec2 centre = {50, 50}) {
  eng::PictureLayer l;
  l.shape = eng::PictureShape::Circle;
  l.color = c;
  l.points = {centre};
  l.size = {50, 0};
  return {l};
}

// The atlas pixel under texture coordinates (u, v); v runs down the image.
const uint8_t* texel(const PictureAtlas& a, float u, float v) {
  const int x = int(u * PictureAtlas::kSize), y = int(v * PictureAtlas::kSize);
  return &a.pixels()[(size_t(y) * PictureAtlas::kSize + size_t(x)) * 4];
}

TEST(PictureAtlas, FindsPicturesByContentAndMapsTheirPixels) {
  PictureAtlas atlas;
  glm::vec4 red, again, green;
  ASSERT_TRUE(atlas.find(disc({1, 0, 0, 1}), {100, 100}, red));
  const uint32_t revision = atlas.revision();
  ASSERT_TRUE(atlas.find(disc({1, 0, 0, 1}), {100, 100}, again));
  EXPECT_EQ(red, again);
  EXPECT_EQ(atlas.revision(), revision) << "a picture already there is not drawn again";
  // The canvas is twice as wide, so the disc's centre moves to x = 100 to stay in the middle,
  // where the colour is sampled below.
  ASSERT_TRUE(atlas.find(disc({0, 1, 0, 1}, {100, 50}), {200, 100}, green));
  EXPECT_NE(red, green);
  EXPECT_GT(atlas.revision(), revision);
  EXPECT_EQ(atlas.count(), 2u);
  // The centre of each region holds its own colour; a wide canvas keeps its aspect.
  const uint8_t* r = texel(atlas, (red.x + red.z) * 0.5f, (red.y + red.w) * 0.5f);
  EXPECT_EQ(r[0], 255);
  EXPECT_EQ(r[1], 0);
  const uint8_t* g = texel(atlas, (green.x + green.z) * 0.5f, (green.y + green.w) * 0.5f);
  EXPECT_EQ(g[1], 255);
  // v0 is the larger v, so the height is y - w.
  EXPECT_NEAR((green.z - green.x) / (green.y - green.w), 2.0f, 0.02f);
  EXPECT_GT(red.y, red.w) << "v0 is the picture's bottom edge";
  glm::vec4 none;
  EXPECT_FALSE(atlas.find({}, {100, 100}, none));
}

TEST(PictureAtlas, StartsOverWhenFull) {
  PictureAtlas atlas;
  const int perImage = (PictureAtlas::kSize / (PictureAtlas::kCell + 2 * PictureAtlas::kPadding));
  glm::vec4 uv;
  // A different alpha makes each picture new content; the one past the last free cell forces the
  // restart, leaving it alone in the atlas.
  for (int i = 0; i < perImage * perImage + 1; ++i) ASSERT_TRUE(atlas.find(disc({1, 1, 1, float(i + 1) / 1000.f}), {10, 10}, uv));
  EXPECT_EQ(atlas.count(), 1u);
  EXPECT_GE(uv.x, 0.f);
  EXPECT_LE(uv.z, 1.f);
}

}  // namespace
