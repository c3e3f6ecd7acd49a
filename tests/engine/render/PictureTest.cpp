#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Picture.h"

using namespace eng;

namespace {

PictureLayer layer(PictureShape s, Color c, std::vector<glm::vec2> pts, glm::vec2 size = {0, 0}) {
  PictureLayer l;
  l.shape = s;
  l.color = c;
  l.points = std::move(pts);
  l.size = size;
  return l;
}

struct Px {
  std::vector<uint8_t> rgba;
  int w;
  const uint8_t* at(int x, int y) const { return &rgba[size_t(y * w + x) * 4]; }
};

Px paint(const std::vector<PictureLayer>& layers, int w, int h, glm::vec2 canvas) {
  Px p{std::vector<uint8_t>(size_t(w * h) * 4, 7), w};
  rasterisePicture(layers, canvas, w, h, p.rgba.data());
  return p;
}

TEST(Picture, LayersPaintInOrderAndCutsErase) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  PictureLayer hole = layer(PictureShape::Circle, red, {{50, 50}}, {10, 0});
  hole.cut = true;
  // 20 x 20 pixels over a 100 x 100 canvas: one pixel is 5 units.
  Px p = paint({layer(PictureShape::Box, red, {{50, 50}}, {50, 50}), layer(PictureShape::Circle, blue, {{50, 50}}, {32, 0}), hole},
               20, 20, {100, 100});
  const uint8_t* corner = p.at(0, 0);
  EXPECT_EQ(corner[0], 255);
  EXPECT_EQ(corner[2], 0);
  EXPECT_EQ(corner[3], 255);
  const uint8_t* ringPx = p.at(10, 6);  // (52.5, 32.5): inside the disc, outside the hole
  EXPECT_EQ(ringPx[0], 0);
  EXPECT_EQ(ringPx[2], 255);
  EXPECT_EQ(p.at(10, 10)[3], 0);  // the hole goes through every layer
  // Pixels across the disc's edge are partly blue: antialiased, and premultiplied (red + blue = alpha).
  const uint8_t* edge = p.at(10, 3);  // centre y 17.5 units, 32.6 from the disc's centre
  EXPECT_GT(edge[0], 0);
  EXPECT_GT(edge[2], 0);
  EXPECT_NEAR(edge[0] + edge[2], 255, 2);
}

TEST(Picture, TranslucentLayersArePremultiplied) {
  Px p = paint({layer(PictureShape::Box, {1, 1, 0, 0.5f}, {{5, 5}}, {5, 5})}, 4, 4, {10, 10});
  const uint8_t* c = p.at(1, 1);
  EXPECT_NEAR(c[0], 128, 1);
  EXPECT_NEAR(c[1], 128, 1);
  EXPECT_EQ(c[2], 0);
  EXPECT_NEAR(c[3], 128, 1);
}

TEST(Picture, SignedDistances) {
  PictureLayer rotated = layer(PictureShape::Box, {1, 1, 1, 1}, {{0, 0}}, {10, 2});
  rotated.angle = 90;
  PictureLayer arc = layer(PictureShape::Ring, {1, 1, 1, 1}, {{0, 0}}, {10, 2});
  arc.arc = {0, 90};  // clockwise from +x with y down: the lower right quarter
  const PictureLayer notch = layer(PictureShape::Polygon, {1, 1, 1, 1}, {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 5}, {0, 5}});
  const PictureLayer ellipse = layer(PictureShape::Circle, {1, 1, 1, 1}, {{0, 0}}, {10, 5});
  const PictureLayer stroke = layer(PictureShape::Line, {1, 1, 1, 1}, {{0, 0}, {10, 0}, {10, 10}}, {2, 0});
  struct Case {
    const char* what;
    const PictureLayer& l;
    glm::vec2 p;
    float d;
  } cases[] = {
      {"turned box: long side now vertical", rotated, {0, 9}, -1},
      {"turned box: short side now horizontal", rotated, {3, 0}, 1},
      {"arc inside its span", arc, {0, 10}, -1},
      {"arc: the same radius outside its span ends at the nearer cap", arc, {0, -10}, 14.142f - 1},
      {"polygon: inside", notch, {7, 2}, -2},
      {"polygon: in the notch is outside", notch, {2, 8}, 3},
      {"ellipse: on its short axis", ellipse, {0, 7}, 2},
      {"line: beside the second segment", stroke, {12, 5}, 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(pictureDistance(c.l, c.p), c.d, 0.01f) << c.what;
}

// Collects what a layer's own checks report, as the scene loader does.
struct Checks final : Fields {
  std::vector<std::string> problems;
  void check(bool ok, const char* name, const std::string& msg) override {
    if (!ok) problems.push_back(std::string(name) + ": " + msg);
  }
};

TEST(Picture, ALayerWithTooFewPointsIsReported) {
  struct Case {
    PictureShape shape;
    size_t points;
    bool ok;
  } cases[] = {{PictureShape::Circle, 1, true},  {PictureShape::Box, 0, false},    {PictureShape::Polygon, 2, false},
               {PictureShape::Polygon, 3, true}, {PictureShape::Line, 1, false},   {PictureShape::Ring, 1, true}};
  for (const Case& c : cases) {
    PictureLayer l = layer(c.shape, {1, 1, 1, 1}, std::vector<glm::vec2>(c.points, glm::vec2(1, 1)), {1, 1});
    Checks checks;
    l.fields(checks);
    EXPECT_EQ(checks.problems.empty(), c.ok) << int(c.shape) << " with " << c.points;
    // Bad data never reaches the rasteriser as a crash: a layer short of points paints nothing.
    std::vector<uint8_t> px(4 * 4 * 4, 0);
    rasterisePicture({l}, {4, 4}, 4, 4, px.data());
    if (!c.ok) {
      EXPECT_EQ(std::count(px.begin(), px.end(), uint8_t(0)), static_cast<long>(px.size())) << int(c.shape);
    }
  }
}

}  // namespace
