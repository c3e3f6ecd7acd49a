/*
 * Checks the generated shape meshes and the choice of their level of detail. The parameterised
 * test builds each shape at every segment count and compares its bounds, normals and triangle
 * winding with the expected box. The other tests check which level a radius on screen selects, and
 * that the plane's normals point up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "platform/gl/Meshes.h"

using namespace plat;

namespace {

struct Expect {
  ShapeKind kind;
  glm::vec3 min, max;
};

class MeshesTest : public ::testing::TestWithParam<Expect> {};

// Every triangle must face the way its vertex normals point (counter-clockwise from outside),
// normals must be unit length and the mesh must fill the documented unit size.
TEST_P(MeshesTest, WindingNormalsAndSize) {
  const Expect e = GetParam();
  // Bounds must hold at the coarsest count too, so a ring needs vertices on both the x and z axes:
  // six segments starting on x would reach only z = 0.433, not 0.5.
  for (int segments : kDetailSegments) {
    MeshData m = makeShapeMesh(e.kind, segments);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(lo[a], e.min[a], 1e-4f) << "axis " << a;
      EXPECT_NEAR(hi[a], e.max[a], 1e-4f) << "axis " << a;
    }
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      ASSERT_LT(m.indices[t + 2], m.vertices.size());
      const MeshVertex& a = m.vertices[m.indices[t]];
      const MeshVertex& b = m.vertices[m.indices[t + 1]];
      const MeshVertex& c = m.vertices[m.indices[t + 2]];
      // The cross product points to the side from which a, b, c run counter-clockwise: (0,0,0),
      // (0,0,1), (1,0,0) gives (0,1,0), up. Its length is twice the area, so near zero means a
      // collapsed triangle.
      glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
      EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshesTest,
    ::testing::Values(Expect{ShapeKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      Expect{ShapeKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      Expect{ShapeKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      Expect{ShapeKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      Expect{ShapeKind::Plane, {-5, 0, -5}, {5, 0, 5}},
                      Expect{ShapeKind::Cone, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      Expect{ShapeKind::Wedge, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      Expect{ShapeKind::Torus, {-0.5f, -0.125f, -0.5f}, {0.5f, 0.125f, 0.5f}}));

// Each radius on screen gets the coarsest level whose outline stays within the bound; past
// what the finest level can do, the finest.
TEST(Meshes, DetailIsTheCoarsestThatKeepsTheOutline) {
  // The largest gap between a circle and its polygon, at the middle of an edge. With 8 segments
  // and a radius of 10 pixels it is 10 * (1 - cos 22.5°), about 0.76 pixels.
  auto error = [](float r, int level) {
    return r * (1.0f - std::cos(3.14159265f / float(kDetailSegments[level])));
  };
  for (float bound : {kMaxOutlineErrorPixels, kMaxRingOutlineErrorPixels}) {
    int last = 0;
    // The radii must stay in ascending order, since each level is compared with the one before.
    for (float r : {0.0f, 0.5f, 2.0f, 3.7f, 3.8f, 6.0f, 10.0f, 15.0f, 20.0f, 30.0f, 57.0f, 80.0f, 150.0f, 1e6f}) {
      const int level = detailLevel(r, bound);
      ASSERT_GE(level, 0);
      ASSERT_LT(level, kDetailLevels);
      EXPECT_GE(level, last) << "radius " << r;
      // The finest level is exempt: a radius of 1e6 may exceed the bound with nothing finer to
      // pick.
      if (level < kDetailLevels - 1) {
        EXPECT_LE(error(r, level), bound) << "radius " << r;
      }
      if (level > 0) {
        EXPECT_GT(error(r, level - 1), bound) << "radius " << r;
      }
      last = level;
    }
  }
  EXPECT_EQ(detailLevel(1e6f), kDetailLevels - 1);
  EXPECT_EQ(detailLevel(1.0f), 0);
}

TEST(Meshes, PlaneFacesUp) {
  MeshData m = makeShapeMesh(ShapeKind::Plane);
  for (const MeshVertex& v : m.vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
}

}  // namespace
