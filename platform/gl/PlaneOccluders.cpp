#include "platform/gl/PlaneOccluders.h"

#include <algorithm>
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

// The plane's rectangle on the world's XZ, when it lies square to the axes.
struct Rect {
  float x0, x1, z0, z1, y;
};

bool squareRect(const ShapeInstance& s, Rect& r) {
  const glm::mat4& m = s.model;
  const float e = 1e-5f;
  if (std::abs(m[0].y) > e || std::abs(m[0].z) > e || std::abs(m[2].x) > e || std::abs(m[2].y) > e ||
      std::abs(m[1].x) > e || std::abs(m[1].z) > e || m[1].y <= 0.0f)
    return false;
  const float hx = kHalf * std::abs(m[0].x), hz = kHalf * std::abs(m[2].z);
  r = {m[3].x - hx, m[3].x + hx, m[3].z - hz, m[3].z + hz, m[3].y};
  return true;
}

// What is left of [o0, o1] once [k0, k1] is taken off one end; false when k sits inside it.
bool cut(float k0, float k1, float& o0, float& o1) {
  if (k1 <= o0 || k0 >= o1) return true;  // apart
  if (k0 <= o0) {
    o0 = std::min(k1, o1);
    return true;
  }
  if (k1 >= o1) {
    o1 = std::max(k0, o0);
    return true;
  }
  return false;
}

}  // namespace

void trimOverlappingPlanes(std::vector<ShapeInstance>& shapes, const glm::vec3& eye) {
  for (size_t a = 0; a < shapes.size(); ++a) {
    Rect ra;
    if (shapes[a].kind != ShapeKind::Plane || shapes[a].color.a < 1.0f || !squareRect(shapes[a], ra)) continue;
    for (size_t b = 0; b < shapes.size(); ++b) {
      Rect rb;
      if (b == a || shapes[b].kind != ShapeKind::Plane || shapes[b].color.a < 1.0f || !squareRect(shapes[b], rb))
        continue;
      if (std::abs(ra.y - rb.y) > 1e-4f) continue;
      // a keeps its whole rectangle when its centre is nearer the eye (ties: the earlier one).
      const auto dist = [&](const Rect& r) {
        const float dx = (r.x0 + r.x1) * 0.5f - eye.x, dz = (r.z0 + r.z1) * 0.5f - eye.z;
        return dx * dx + dz * dz;
      };
      if (dist(ra) > dist(rb) || (dist(ra) == dist(rb) && a > b)) continue;
      Rect left = rb;
      bool ok = false;
      if (ra.x0 <= rb.x0 && ra.x1 >= rb.x1) ok = cut(ra.z0, ra.z1, left.z0, left.z1);
      else if (ra.z0 <= rb.z0 && ra.z1 >= rb.z1) ok = cut(ra.x0, ra.x1, left.x0, left.x1);
      if (!ok) continue;
      ShapeInstance& s = shapes[b];
      if (left.x1 - left.x0 <= 0.0f || left.z1 - left.z0 <= 0.0f) {
        s.color.a = 0.0f;  // wholly under a
        continue;
      }
      s.model[0] *= (left.x1 - left.x0) / (rb.x1 - rb.x0);
      s.model[2] *= (left.z1 - left.z0) / (rb.z1 - rb.z0);
      s.model[3].x = (left.x0 + left.x1) * 0.5f;
      s.model[3].z = (left.z0 + left.z1) * 0.5f;
    }
  }
}

namespace {

// A box's extent when it stands square to the world axes.
struct Block {
  float x0, x1, y0, y1, z0, z1;
};

bool squareBlock(const ShapeInstance& s, Block& b) {
  const glm::mat4& m = s.model;
  const float e = 1e-5f;
  if (std::abs(m[0].y) > e || std::abs(m[0].z) > e || std::abs(m[1].x) > e || std::abs(m[1].z) > e ||
      std::abs(m[2].x) > e || std::abs(m[2].y) > e)
    return false;
  const glm::vec3 h = 0.5f * glm::abs(glm::vec3(m[0].x, m[1].y, m[2].z));
  b = {m[3].x - h.x, m[3].x + h.x, m[3].y - h.y, m[3].y + h.y, m[3].z - h.z, m[3].z + h.z};
  return true;
}

// The plane's points along one axis whose line of sight crosses the box's underside (k of the
// way from the plane up to the eye) inside [lo, hi]; narrowed by a hair for rounding.
bool shadowed(float lo, float hi, float eye, float k, float& a, float& b) {
  a = std::max(lo, (lo - eye * k) / (1.0f - k));
  b = std::min(hi, (hi - eye * k) / (1.0f - k));
  const float hair = 1e-3f * (hi - lo);
  a += hair;
  b -= hair;
  return b > a;
}

ShapeInstance piece(const ShapeInstance& plane, const Rect& whole, float x0, float x1, float z0, float z1) {
  ShapeInstance s = plane;
  s.model[0] *= (x1 - x0) / (whole.x1 - whole.x0);
  s.model[2] *= (z1 - z0) / (whole.z1 - whole.z0);
  s.model[3].x = (x0 + x1) * 0.5f;
  s.model[3].z = (z0 + z1) * 0.5f;
  return s;
}

}  // namespace

void cutPlanesUnderBoxes(std::vector<ShapeInstance>& shapes, const CameraDesc& camera) {
  const glm::mat4& P = camera.projection;
  if (P[2][3] == 0.0f || P[0][0] == 0.0f || P[1][1] == 0.0f) return;
  const float near = P[3][2] / (P[2][2] - 1.0f);
  // The least share of a line of sight's length that runs along the view direction.
  const float cosMin = 1.0f / std::sqrt(1.0f + 1.0f / (P[0][0] * P[0][0]) + 1.0f / (P[1][1] * P[1][1]));
  const glm::vec3 eye = glm::inverse(camera.view)[3];
  constexpr size_t kMostPieces = 16;  // a frame with many boxes over water cuts only the first
  const size_t first = shapes.size();
  for (size_t i = 0; i < first && shapes.size() - first + 3 <= kMostPieces; ++i) {
    Block box;
    if (shapes[i].kind != ShapeKind::Box || shapes[i].color.a < 1.0f || !squareBlock(shapes[i], box)) continue;
    // The eye above the box, and far enough above it that where a line of sight enters it is
    // beyond the near plane.
    if ((eye.y - box.y1) * cosMin <= near * 1.01f) continue;
    for (size_t j = 0; j < shapes.size() && shapes.size() - first + 3 <= kMostPieces; ++j) {
      Rect r;
      ShapeInstance& plane = shapes[j];
      if (plane.kind != ShapeKind::Plane || plane.color.a < 1.0f || !squareRect(plane, r)) continue;
      if (eye.y <= r.y || box.y1 <= r.y) continue;
      // Worth a split only for a box that covers a good part of the plane.
      if ((box.x1 - box.x0) * (box.z1 - box.z0) < 0.005f * (r.x1 - r.x0) * (r.z1 - r.z0)) continue;
      const float k = std::max(box.y0 - r.y, 0.0f) / (eye.y - r.y);
      float hx0, hx1, hz0, hz1;
      if (!shadowed(box.x0, box.x1, eye.x, k, hx0, hx1) || !shadowed(box.z0, box.z1, eye.z, k, hz0, hz1)) continue;
      hx0 = std::max(hx0, r.x0);
      hx1 = std::min(hx1, r.x1);
      hz0 = std::max(hz0, r.z0);
      hz1 = std::min(hz1, r.z1);
      if (hx1 <= hx0 || hz1 <= hz0) continue;
      // Across the whole width before and after the hole; beside it, only its depth.
      const ShapeInstance whole = plane;
      ShapeInstance parts[4];
      int n = 0;
      if (hz0 > r.z0) parts[n++] = piece(whole, r, r.x0, r.x1, r.z0, hz0);
      if (hz1 < r.z1) parts[n++] = piece(whole, r, r.x0, r.x1, hz1, r.z1);
      if (hx0 > r.x0) parts[n++] = piece(whole, r, r.x0, hx0, hz0, hz1);
      if (hx1 < r.x1) parts[n++] = piece(whole, r, hx1, r.x1, hz0, hz1);
      if (n == 0) {
        plane.color.a = 0.0f;  // wholly under the box
        continue;
      }
      plane = parts[0];
      shapes.insert(shapes.end(), parts + 1, parts + n);
    }
  }
}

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
