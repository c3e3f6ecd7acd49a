#include "platform/gl/Meshes.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

constexpr float kPi = 3.14159265358979f;

void quad(MeshData& m, glm::vec3 c, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
  auto base = static_cast<uint16_t>(m.vertices.size());
  m.vertices.push_back({c - u - v, n});
  m.vertices.push_back({c + u - v, n});
  m.vertices.push_back({c + u + v, n});
  m.vertices.push_back({c - u + v, n});
  // u x v points along n, so this order is counter-clockwise seen from outside.
  m.indices.insert(m.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base,
                                     uint16_t(base + 2), uint16_t(base + 3)});
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  quad(m, {h, 0, 0}, {0, 0, -h}, {0, h, 0}, {1, 0, 0});
  quad(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0}, {-1, 0, 0});
  quad(m, {0, h, 0}, {h, 0, 0}, {0, 0, -h}, {0, 1, 0});
  quad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});
  quad(m, {0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
  quad(m, {0, 0, -h}, {-h, 0, 0}, {0, h, 0}, {0, 0, -1});
  return m;
}

// A grid rather than one quad: fog is worked out per vertex, and a plane can reach from near
// the camera into the fog.
MeshData plane() {
  constexpr int kCells = 8;
  constexpr float kStep = 10.0f / kCells;
  MeshData m;
  for (int r = 0; r <= kCells; ++r)
    for (int c = 0; c <= kCells; ++c)
      m.vertices.push_back({{-5.0f + kStep * float(c), 0, 5.0f - kStep * float(r)}, {0, 1, 0}});
  for (int r = 0; r < kCells; ++r)
    for (int c = 0; c < kCells; ++c) {
      const auto a = uint16_t(r * (kCells + 1) + c), b = uint16_t(a + 1), d = uint16_t(a + kCells + 1),
                 e = uint16_t(d + 1);
      // Rows run towards -Z, so a, b, e is counter-clockwise seen from above.
      m.indices.insert(m.indices.end(), {a, b, e, a, e, d});
    }
  return m;
}

// A surface of revolution about Y from a profile of (radius, y, normal radial, normal y) rings.
struct Ring {
  float r, y, nr, ny;
};

void lathe(MeshData& m, const std::vector<Ring>& rings, int segments) {
  auto base = static_cast<uint16_t>(m.vertices.size());
  for (const Ring& ring : rings) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * float(s) / float(segments);
      float ca = std::cos(a), sa = std::sin(a);
      m.vertices.push_back({{ring.r * ca, ring.y, -ring.r * sa},
                            glm::normalize(glm::vec3(ring.nr * ca, ring.ny, -ring.nr * sa))});
    }
  }
  const int row = segments + 1;
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int s = 0; s < segments; ++s) {
      auto a = uint16_t(base + i * row + s);  // lower ring (rings run top to bottom)
      auto b = uint16_t(a + 1);
      auto c = uint16_t(a + row);
      auto d = uint16_t(c + 1);
      // Skip the degenerate triangle at a pole.
      if (rings[i].r > 0.0f) m.indices.insert(m.indices.end(), {a, c, b});
      if (rings[i + 1].r > 0.0f) m.indices.insert(m.indices.end(), {b, c, d});
    }
  }
}

void disc(MeshData& m, float y, float r, bool up, int segments) {
  auto centre = static_cast<uint16_t>(m.vertices.size());
  glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  m.vertices.push_back({{0, y, 0}, n});
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * float(s) / float(segments);
    m.vertices.push_back({{r * std::cos(a), y, -r * std::sin(a)}, n});
  }
  for (int s = 0; s < segments; ++s) {
    auto a = uint16_t(centre + 1 + s);
    auto b = uint16_t(a + 1);
    if (up) {
      m.indices.insert(m.indices.end(), {centre, a, b});
    } else {
      m.indices.insert(m.indices.end(), {centre, b, a});
    }
  }
}

// Rings of a hemisphere of radius r centred at y = cy, from its pole to its equator.
void hemisphereRings(std::vector<Ring>& rings, float r, float cy, bool top, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float t = float(i) / float(steps);  // 0 at the pole
    float phi = t * 0.5f * kPi;
    float nr = std::sin(phi), ny = std::cos(phi) * (top ? 1.0f : -1.0f);
    rings.push_back({r * nr, cy + r * ny, nr, ny});
  }
}

// As many steps from pole to equator as a quarter turn about the axis has segments: the faces
// are about as tall as they are wide.
MeshData sphere(int segments) {
  MeshData m;
  std::vector<Ring> rings;
  int steps = std::max(2, segments / 4);
  hemisphereRings(rings, 0.5f, 0.0f, true, steps);
  std::vector<Ring> lower;
  hemisphereRings(lower, 0.5f, 0.0f, false, steps);
  for (int i = steps - 1; i >= 0; --i) rings.push_back(lower[i]);
  lathe(m, rings, segments);
  return m;
}

MeshData capsule(int segments) {
  MeshData m;
  std::vector<Ring> rings;
  int steps = std::max(2, segments / 4);
  hemisphereRings(rings, 0.5f, 0.5f, true, steps);
  std::vector<Ring> lower;
  hemisphereRings(lower, 0.5f, -0.5f, false, steps);
  for (int i = steps; i >= 0; --i) rings.push_back(lower[i]);
  lathe(m, rings, segments);
  return m;
}

MeshData cylinder(int segments) {
  MeshData m;
  lathe(m, {{0.5f, 1.0f, 1, 0}, {0.5f, -1.0f, 1, 0}}, segments);
  disc(m, 1.0f, 0.5f, true, segments);
  disc(m, -1.0f, 0.5f, false, segments);
  return m;
}

// Apex at y = 1, base disc of diameter 1 at y = -1.
MeshData cone(int segments) {
  MeshData m;
  // The side's normal leans up by the slope: radius 0.5 over height 2.
  const float nr = 2.0f, ny = 0.5f;
  lathe(m, {{0.0f, 1.0f, nr, ny}, {0.5f, -1.0f, nr, ny}}, segments);
  disc(m, -1.0f, 0.5f, false, segments);
  return m;
}

// A triangular prism: base 1 wide at y = -0.5, ridge at x = 0, y = 0.5, running along z.
MeshData wedge() {
  MeshData m;
  auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    auto base = static_cast<uint16_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {{a, n}, {b, n}, {c, n}});
    m.indices.insert(m.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2)});
  };
  const glm::vec3 l0(-0.5f, -0.5f, 0.5f), r0(0.5f, -0.5f, 0.5f), t0(0, 0.5f, 0.5f);
  const glm::vec3 l1(-0.5f, -0.5f, -0.5f), r1(0.5f, -0.5f, -0.5f), t1(0, 0.5f, -0.5f);
  tri(l0, r0, t0);  // front (+z)
  tri(r1, l1, t1);  // back
  tri(r0, r1, t1);  // right slope
  tri(r0, t1, t0);
  tri(l1, l0, t0);  // left slope
  tri(l1, t0, t1);
  tri(l0, l1, r1);  // bottom
  tri(l0, r1, r0);
  return m;
}

// A ring about Y, outer diameter 1, tube diameter 0.25.
MeshData torus(int segments) {
  MeshData m;
  const float major = 0.375f, minor = 0.125f;
  std::vector<Ring> rings;
  // A multiple of 4, so the outer and inner equators are rings. The tube is a quarter of the
  // ring's size on screen, so it needs half the ring's steps or fewer.
  // The finest level keeps 8 (a third fewer triangles): it is drawn for the wide flat ripples
  // on the water, whose tube is seen from above, and 8 steps keep a round tube within a pixel
  // of its outline up to a ring about 100 px across.
  const int steps = std::min(8, std::max(4, (segments / 2 + 3) / 4 * 4));
  for (int i = 0; i <= steps; ++i) {
    // From the top of the tube over its outside, under it, and back over its inside.
    const float a = 0.5f * kPi - 2.0f * kPi * float(i) / float(steps);
    rings.push_back({major + minor * std::cos(a), minor * std::sin(a), std::cos(a), std::sin(a)});
  }
  lathe(m, rings, segments);
  return m;
}

}  // namespace

bool hasDetail(ShapeKind kind) {
  return kind != ShapeKind::Box && kind != ShapeKind::Plane && kind != ShapeKind::Wedge;
}

int detailLevel(float radiusPixels, float maxErrorPixels) {
  // A regular n-gon inscribed in a circle of radius r misses it by r (1 - cos(pi / n)).
  for (int level = 0; level < kDetailLevels; ++level)
    if (radiusPixels * (1.0f - std::cos(kPi / float(kDetailSegments[level]))) <= maxErrorPixels)
      return level;
  return kDetailLevels - 1;
}

MeshData makeShapeMesh(ShapeKind kind, int segments) {
  if (segments < 4) segments = 4;
  switch (kind) {
    case ShapeKind::Box:
      return box();
    case ShapeKind::Capsule:
      return capsule(segments);
    case ShapeKind::Cylinder:
      return cylinder(segments);
    case ShapeKind::Sphere:
      return sphere(segments);
    case ShapeKind::Plane:
      return plane();
    case ShapeKind::Cone:
      return cone(segments);
    case ShapeKind::Wedge:
      return wedge();
    case ShapeKind::Torus:
      return torus(segments);
  }
  return box();
}

}  // namespace plat
