#include "platform/gl/PlaneOccluders.h"

#include <cmath>

#include <glm/gtc/matrix_access.hpp>

namespace plat {

namespace {

constexpr float kHalf = 5.0f;  // the unit plane's half size

// Half extents of each unit shape's bounding box, by kind (FrameDesc.h gives the sizes).
glm::vec3 halfExtents(ShapeKind k) {
  switch (k) {
    case ShapeKind::Capsule:
    case ShapeKind::Cylinder:
    case ShapeKind::Cone: return {0.5f, 1.0f, 0.5f};
    case ShapeKind::Plane: return {kHalf, 0.0f, kHalf};
    case ShapeKind::Torus: return {0.5f, 0.125f, 0.5f};
    default: return {0.5f, 0.5f, 0.5f};
  }
}

}  // namespace

void PlaneOccluders::collect(const FrameDesc& frame) {
  planes_.clear();
  const glm::mat4& P = frame.camera.projection;
  if (P[2][3] == 0.0f) return;  // perspective views only
  near_ = P[3][2] / (P[2][2] - 1.0f);
  viewZ_ = glm::row(frame.camera.view, 2);
  const glm::vec4 eye = glm::inverse(frame.camera.view)[3];
  for (size_t i = 0; i < frame.shapes.size(); ++i) {
    const ShapeInstance& s = frame.shapes[i];
    if (s.kind != ShapeKind::Plane || s.color.a < 1.0f) continue;
    if (std::abs(glm::determinant(glm::mat3(s.model))) < 1e-12f) continue;
    const glm::mat4 toLocal = glm::inverse(s.model);
    const glm::vec3 e = glm::vec3(toLocal * eye);
    if (e.y <= 0.0f) continue;  // seen from below: culled, it hides nothing
    planes_.push_back({i, toLocal, s.model, e});
  }
}

bool PlaneOccluders::hides(const FrameDesc& frame, size_t i) const {
  const ShapeInstance& s = frame.shapes[i];
  const glm::vec3 h = halfExtents(s.kind);
  for (const Plane& p : planes_) {
    if (p.index == i) continue;
    const glm::mat4 m = p.toLocal * s.model;
    bool hidden = true;
    for (int c = 0; c < 8 && hidden; ++c) {
      const glm::vec3 corner((c & 1) ? h.x : -h.x, (c & 2) ? h.y : -h.y, (c & 4) ? h.z : -h.z);
      const glm::vec3 q = glm::vec3(m * glm::vec4(corner, 1.0f));
      if (q.y >= 0.0f) {
        hidden = false;
        break;
      }
      // Where the line of sight to this corner crosses the plane.
      const glm::vec3 x = p.eye + (q - p.eye) * (p.eye.y / (p.eye.y - q.y));
      const float depth = -glm::dot(viewZ_, p.toWorld * glm::vec4(x.x, 0.0f, x.z, 1.0f));
      hidden = std::abs(x.x) <= kHalf && std::abs(x.z) <= kHalf && depth > near_ * 1.01f;
    }
    if (hidden) return true;
  }
  return false;
}

}  // namespace plat
