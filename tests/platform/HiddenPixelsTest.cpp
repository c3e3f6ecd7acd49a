// What the renderer leaves out on a software rasteriser must never show: the sky stops above
// the rows an opaque plane covers, the view is not cleared to a colour when a sky is drawn, and
// shapes under the water are skipped only where the water hides them.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "GlTestContext.h"
#include "platform/gl/PlaneOccluders.h"
#include "platform/gl/SkyCover.h"

using namespace plat;

namespace {

constexpr int W = 96, H = 160;

// A camera 3 above the water at the origin, looking down 20 degrees towards -Z.
FrameDesc waterScene(float pitchDegrees = -20.0f, float waterHalf = 30.0f) {
  FrameDesc f;
  f.camera.projection = glm::perspective(glm::radians(60.0f), float(W) / H, 0.3f, 200.0f);
  f.camera.view = glm::rotate(glm::mat4(1), glm::radians(-pitchDegrees), {1, 0, 0}) *
                  glm::translate(glm::mat4(1), {0, -3, 0});
  f.sky = {true, {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};  // clear colour magenta: never to be seen
  f.light = {{0, -1, 0}, {0, 0, 0}, {1, 1, 1}};
  // The unit plane is 10 x 10: scaled to the given half size, centred ahead.
  f.shapes.push_back({ShapeKind::Plane,
                      glm::scale(glm::translate(glm::mat4(1), {0, 0, -waterHalf + 5}), {waterHalf / 5, 1, waterHalf / 5}),
                      {0, 1, 0, 1}});
  return f;
}

void addBox(FrameDesc& f, glm::vec3 at, glm::vec3 size) {
  f.shapes.push_back({ShapeKind::Box, glm::scale(glm::translate(glm::mat4(1), at), size), {1, 1, 0, 1}});
}

TEST(HiddenPixels, SkyStopsAboveTheCoveredRowsAndNoPixelIsLeftUndrawn) {
  GlTestContext gl;
  if (!gl.open(W, H, false)) GTEST_SKIP() << "no GL context here: " << gl.error;
  std::vector<uint8_t> px;
  SkyCover cover;
  // Near water reaching past the horizon's rows, a small pond, the camera looking up, the
  // water seen from below: whatever the sky's floor, no pixel keeps the clear colour.
  // The floor found lies within [lowest, highest].
  struct Case {
    float pitch, half, cameraY, lowest, highest;
  } cases[] = {{-20, 60, 3, -0.2f, 0.8f}, {-20, 4, 3, -1, 1}, {25, 60, 3, -1, 1}, {-20, 60, -2, -1, -1}};
  for (const Case& c : cases) {
    FrameDesc f = waterScene(c.pitch, c.half);
    f.camera.view = glm::rotate(glm::mat4(1), glm::radians(-c.pitch), {1, 0, 0}) *
                    glm::translate(glm::mat4(1), {0, -c.cameraY, 0});
    const float floor = cover.floor(f);
    EXPECT_GE(floor, c.lowest) << "pitch " << c.pitch << " half " << c.half;
    EXPECT_LE(floor, c.highest) << "pitch " << c.pitch << " half " << c.half;
    gl.renderer.draw(f, W, H);
    ASSERT_TRUE(gl.renderer.readPixels(W, H, px));
    int magenta = 0;
    for (size_t i = 0; i < px.size(); i += 4) magenta += px[i] > 250 && px[i + 1] < 5 && px[i + 2] > 250;
    EXPECT_EQ(magenta, 0) << "pitch " << c.pitch << " half " << c.half << " camera y " << c.cameraY;
    if (floor <= -0.99f) continue;
    // The sky above keeps its gradient: the top row is (nearly) the top colour.
    EXPECT_GT(px[2], 240);
    EXPECT_LT(px[0], 15);
    // The rows below the floor are water.
    const int row = H - 1 - int((floor * 0.5f + 0.5f) * H) + 3;  // top-down, a little below
    const uint8_t* p = &px[(size_t(row) * W + W / 2) * 4];
    EXPECT_GT(p[1], 240);
    EXPECT_LT(p[0], 15);
  }
}

TEST(HiddenPixels, ShapesUnderTheWaterAreLeftOutOnlyWhereTheWaterHidesThem) {
  struct Case {
    const char* name;
    glm::vec3 at, size;
    float waterHalf, cameraY;
    bool hidden;
  } cases[] = {
      {"wholly under, inside", {0, -2, -15}, {2, 2, 2}, 30, 3, true},
      {"half above the water", {0, 0, -15}, {2, 2, 2}, 30, 3, false},
      {"under, seen past the edge", {0, -2, -40}, {2, 2, 2}, 10, 3, false},
      {"under, camera below the water", {0, -2, -15}, {2, 2, 2}, 30, -5, false},
  };
  PlaneOccluders o;
  for (const Case& c : cases) {
    FrameDesc f = waterScene(-20, c.waterHalf);
    f.camera.view = glm::rotate(glm::mat4(1), glm::radians(20.0f), {1, 0, 0}) *
                    glm::translate(glm::mat4(1), {0, -c.cameraY, 0});
    addBox(f, c.at, c.size);
    o.collect(f);
    EXPECT_EQ(o.hides(f, 1), c.hidden) << c.name;
    EXPECT_FALSE(o.hides(f, 0)) << c.name;  // the water itself
  }
  // A see-through plane hides nothing.
  FrameDesc f = waterScene();
  f.shapes[0].color.a = 0.5f;
  addBox(f, {0, -2, -15}, {2, 2, 2});
  o.collect(f);
  EXPECT_FALSE(o.hides(f, 1));
}

TEST(HiddenPixels, OverlappingWaterIsCutBackToWhatTheNearerWaterLeaves) {
  // Unit planes scaled to 20 x 20 (x and z within +-10 of their centre), eye at the origin.
  const auto plane = [](float x, float y, float z, float size = 2) {
    return ShapeInstance{ShapeKind::Plane, glm::scale(glm::translate(glm::mat4(1), {x, y, z}), {size, 1, size}),
                         {0, 0, 1, 1}};
  };
  struct Case {
    const char* name;
    ShapeInstance far;
    bool drawn;
    float x0, x1, z0, z1;  // what is left of it
  } cases[] = {
      {"half under, farther on -z", plane(0, 0, -10), true, -10, 10, -20, -10},
      {"half under, farther on +x", plane(10, 0, 0), true, 10, 20, -10, 10},
      {"wholly under", plane(3, 0, 3, 0.5f), false, 0, 0, 0, 0},
      {"other height", plane(0, 1, -10), true, -10, 10, -20, 0},
      {"apart", plane(0, 0, -30), true, -10, 10, -40, -20},
  };
  for (const Case& c : cases) {
    std::vector<ShapeInstance> shapes = {plane(0, 0, 0), c.far};
    trimOverlappingPlanes(shapes, {0, 5, 0});
    EXPECT_EQ(shapes[0].model, plane(0, 0, 0).model) << c.name;  // the nearer one is whole
    EXPECT_EQ(shapes[1].color.a > 0, c.drawn) << c.name;
    if (!c.drawn) continue;
    const glm::mat4& m = shapes[1].model;
    EXPECT_NEAR(m[3].x - 5 * m[0].x, c.x0, 1e-4f) << c.name;
    EXPECT_NEAR(m[3].x + 5 * m[0].x, c.x1, 1e-4f) << c.name;
    EXPECT_NEAR(m[3].z - 5 * m[2].z, c.z0, 1e-4f) << c.name;
    EXPECT_NEAR(m[3].z + 5 * m[2].z, c.z1, 1e-4f) << c.name;
  }
}

}  // namespace
