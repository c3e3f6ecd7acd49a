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

// Every point of the water left out under a box is one the eye sees through the box; the pieces
// left cover the rest of the water once, and nothing is cut where the box could not hide it.
TEST(HiddenPixels, WaterUnderABoxIsCutOnlyWhereTheBoxHidesIt) {
  const glm::mat4 water = glm::scale(glm::translate(glm::mat4(1), {0, -0.05f, 0}), {4, 1, 4});  // 40 x 40
  const auto box = [](glm::vec3 at, glm::vec3 size, float alpha = 1) {
    return ShapeInstance{ShapeKind::Box, glm::scale(glm::translate(glm::mat4(1), at), size), {1, 1, 0, alpha}};
  };
  struct Case {
    const char* name;
    ShapeInstance box;
    glm::vec3 eye;
    bool cut;
  } cases[] = {
      {"dock above the water, eye behind", box({1, 0.8f, 2}, {8, 0.3f, 11}), {0, 9, 14}, true},
      {"dock above the water, eye off to the side", box({1, 0.8f, 2}, {8, 0.3f, 11}), {-15, 6, -3}, true},
      {"block standing in the water", box({-3, 0.5f, -4}, {5, 2, 5}), {2, 7, 9}, true},
      {"eye level with the box", box({1, 0.8f, 2}, {8, 0.3f, 11}), {0, 0.9f, 14}, false},
      {"eye just over it: its top is nearer than the near plane", box({1, 0.8f, 2}, {8, 0.3f, 11}), {0, 1.1f, 2}, false},
      {"see-through box", box({1, 0.8f, 2}, {8, 0.3f, 11}, 0.5f), {0, 9, 14}, false},
      {"small box", box({1, 0.8f, 2}, {0.5f, 0.3f, 0.5f}), {0, 9, 14}, false},
      {"turned box", ShapeInstance{ShapeKind::Box, glm::rotate(box({1, 0.8f, 2}, {8, 0.3f, 11}).model, 0.3f, {0, 1, 0}),
                                   {1, 1, 0, 1}}, {0, 9, 14}, false},
  };
  for (const Case& c : cases) {
    CameraDesc cam;
    cam.projection = glm::perspective(glm::radians(60.0f), 0.5625f, 0.3f, 200.0f);
    cam.view = glm::lookAt(c.eye, glm::vec3(0, 0, 0), {0, 1, 0});
    std::vector<ShapeInstance> shapes = {{ShapeKind::Plane, water, {0, 0, 1, 1}}, c.box};
    cutPlanesUnderBoxes(shapes, cam);
    EXPECT_EQ(shapes.size() > 2, c.cut) << c.name;
    if (!c.cut) {
      EXPECT_EQ(shapes[0].model, water) << c.name;
      continue;
    }
    const glm::mat4 inv = glm::inverse(c.box.model);
    int holes = 0;
    for (float x = -19.9f; x < 20; x += 0.37f)
      for (float z = -19.9f; z < 20; z += 0.37f) {
        int covering = 0;
        for (const ShapeInstance& s : shapes) {
          if (s.kind != ShapeKind::Plane || s.color.a <= 0) continue;
          const glm::vec3 q = glm::vec3(glm::inverse(s.model) * glm::vec4(x, -0.05f, z, 1));
          covering += std::abs(q.x) <= 5 && std::abs(q.z) <= 5;
        }
        EXPECT_LE(covering, 1) << c.name << " at " << x << ", " << z;
        if (covering > 0) continue;
        ++holes;
        // The line of sight to the left-out point crosses the box (a slab test in its frame).
        const glm::vec3 a = glm::vec3(inv * glm::vec4(c.eye, 1)), b = glm::vec3(inv * glm::vec4(x, -0.05f, z, 1));
        float t0 = 0, t1 = 1;
        for (int k = 0; k < 3; ++k) {
          const float d = b[k] - a[k];
          if (std::abs(d) < 1e-9f) {
            if (std::abs(a[k]) > 0.5f) t1 = -1;
            continue;
          }
          float u = (-0.5f - a[k]) / d, v = (0.5f - a[k]) / d;
          if (u > v) std::swap(u, v);
          t0 = std::max(t0, u);
          t1 = std::min(t1, v);
        }
        EXPECT_LT(t0, t1) << c.name << ": water left out at " << x << ", " << z << " is in sight";
      }
    EXPECT_GT(holes, 100) << c.name;
  }
}

}  // namespace
