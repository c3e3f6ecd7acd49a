/*
 * Maps owner numbers to 8-bit colours and back, and projects mesh vertices to grow a screen
 * rectangle. The outline meshes are built on first use and kept, so later calls only transform
 * vertices.
 */
#include "platform/gl/Visibility.h"

#include <algorithm>

#include "platform/gl/Meshes.h"

namespace plat {

// Only the low 24 bits survive. Owner 258 (0x102) becomes red 2, green 1, and ownerOfPixel()
// rebuilds 2 + 256.
glm::vec4 ownerColor(uint32_t owner) {
  const auto c = [&](int shift) { return float((owner >> shift) & 0xffu) / 255.0f; };
  return {c(0), c(8), c(16), 1.0f};
}

uint32_t ownerOfPixel(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

namespace {

// The finest mesh of each kind, built once: its vertices lie on the drawn outline.
const std::vector<MeshVertex>& outline(ShapeKind kind) {
  // Never freed, so the returned reference stays valid until the process ends.
  static const std::vector<MeshVertex>* meshes = [] {
    auto* all = new std::vector<MeshVertex>[kShapeKindCount];
    for (int k = 0; k < kShapeKindCount; ++k)
      all[k] = makeShapeMesh(ShapeKind(k), kDetailSegments[kDetailLevels - 1]).vertices;
    return all;
  }();
  return meshes[int(kind)];
}

}  // namespace

// On false, rect and hasRect are left untouched; rect is read only if hasRect was already true.
bool addShapeBounds(const CameraDesc& camera, const ShapeInstance& shape, int width, int height, UiRect& rect,
                    bool& hasRect) {
  const int kind = int(shape.kind);
  if (kind < 0 || kind >= kShapeKindCount) return false;
  const glm::mat4 m = camera.projection * camera.view * shape.model;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const MeshVertex& v : outline(shape.kind)) {
    const glm::vec4 c = m * glm::vec4(v.position, 1.0f);
    // Dividing by a w that is zero or negative would fling or mirror the point.
    if (c.w <= 1e-4f) continue;  // behind the camera
    const float x = (c.x / c.w * 0.5f + 0.5f) * float(width), y = (c.y / c.w * 0.5f + 0.5f) * float(height);
    if (!any) {
      x0 = x1 = x;
      y0 = y1 = y;
      any = true;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  if (!any) return false;
  if (hasRect) {
    x0 = std::min(x0, rect.x);
    y0 = std::min(y0, rect.y);
    x1 = std::max(x1, rect.x + rect.w);
    y1 = std::max(y1, rect.y + rect.h);
  }
  rect = {x0, y0, x1 - x0, y1 - y0};
  hasRect = true;
  return true;
}

}  // namespace plat
