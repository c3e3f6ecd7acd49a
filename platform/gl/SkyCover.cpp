#include "platform/gl/SkyCover.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {

// The y range where the convex polygon meets the vertical line x = c; false when it does not.
bool rangeAt(const std::vector<glm::vec2>& poly, float c, float& lo, float& hi) {
  bool any = false;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    if ((a.x - c) * (b.x - c) > 0.0f) continue;  // both on one side
    float y;
    if (a.x == b.x) {
      for (float e : {a.y, b.y}) {
        lo = any ? std::min(lo, e) : e;
        hi = any ? std::max(hi, e) : e;
        any = true;
      }
      continue;
    }
    y = a.y + (b.y - a.y) * (c - a.x) / (b.x - a.x);
    lo = any ? std::min(lo, y) : y;
    hi = any ? std::max(hi, y) : y;
    any = true;
  }
  return any;
}

// Keeps the part of a clip-space polygon where dot(plane, v) >= 0.
void clipBy(std::vector<glm::vec4>& poly, const glm::vec4& plane, std::vector<glm::vec4>& scratch) {
  scratch.clear();
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec4 a = poly[i], b = poly[(i + 1) % poly.size()];
    const float da = glm::dot(plane, a), db = glm::dot(plane, b);
    if (da >= 0.0f) scratch.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f)) scratch.push_back(a + (b - a) * (da / (da - db)));
  }
  poly.swap(scratch);
}

}  // namespace

float SkyCover::floor(const FrameDesc& frame) {
  if (frame.camera.projection[2][3] == 0.0f) return -1.0f;  // perspective views only
  const glm::mat4 viewProj = frame.camera.projection * frame.camera.view;
  const glm::vec3 eye = glm::vec3(glm::inverse(frame.camera.view)[3]);
  std::vector<Span>& spans = spans_;
  std::vector<glm::vec4>& poly = poly_;
  std::vector<glm::vec4>& scratch = scratch_;
  std::vector<glm::vec2>& ndc = ndc_;
  spans.clear();
  for (const ShapeInstance& s : frame.shapes) {
    if (s.kind != ShapeKind::Plane || s.color.a < 1.0f) continue;
    // Seen from below, its faces are culled and it covers nothing.
    const glm::vec3 up = glm::transpose(glm::inverse(glm::mat3(s.model))) * glm::vec3(0, 1, 0);
    if (glm::dot(up, eye - glm::vec3(s.model[3])) <= 0.0f) continue;
    // The unit plane is 10 x 10 in XZ.
    poly.clear();
    for (glm::vec2 c : {glm::vec2(-5, -5), glm::vec2(5, -5), glm::vec2(5, 5), glm::vec2(-5, 5)})
      poly.push_back(viewProj * s.model * glm::vec4(c.x, 0.0f, c.y, 1.0f));
    clipBy(poly, {0, 0, 1, 1}, scratch);   // in front of the near plane
    clipBy(poly, {0, 0, -1, 1}, scratch);  // before the far plane
    if (poly.size() < 3) continue;
    ndc.clear();
    for (const glm::vec4& v : poly) ndc.emplace_back(v.x / v.w, v.y / v.w);
    float l0, l1, r0, r1;
    if (!rangeAt(ndc, -1.0f, l0, l1) || !rangeAt(ndc, 1.0f, r0, r1)) continue;
    // Convex: a row whose two ends are inside is inside from edge to edge.
    const Span span{std::max(l0, r0), std::min(l1, r1)};
    if (span.lo < span.hi) spans.push_back(span);
  }
  // Spans that reach the bottom, and spans that overlap those, chained upwards.
  float covered = -1.0f;
  bool grew = true;
  while (grew) {
    grew = false;
    for (const Span& s : spans)
      if (s.lo <= covered + 1e-4f && s.hi > covered) {
        covered = s.hi;
        grew = true;
      }
  }
  return covered;
}

}  // namespace plat
