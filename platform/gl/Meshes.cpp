#include "platform/gl/Meshes.h"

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

MeshData sphere(int segments) {
  MeshData m;
  std::vector<Ring> rings;
  int steps = segments / 4 + 2;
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
  int steps = segments / 4 + 1;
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

}  // namespace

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
  }
  return box();
}

}  // namespace plat
