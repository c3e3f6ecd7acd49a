/*
 * Draws a stack of vector layers into an 8-bit RGBA buffer on the CPU. For each layer in list
 * order, rasterisePicture takes a box from boundsOf and samples pictureDistance at the pixel
 * centres inside it; distances are negative inside a shape and zero on its outline. Distance
 * becomes edge coverage, and the layer is blended over, or cut out of, what earlier layers left,
 * so order matters. A new shape needs a case in both boundsOf and pictureDistance.
 */
#include "engine/render/Picture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

void PictureLayer::fields(Fields& f) {
  f("shape", shape, {.min = 0, .max = static_cast<int>(PictureShape::Ring)});
  f("color", color);
  f("points", points);
  f("size", size);
  f("round", round, {.min = 0});
  f("angle", angle);
  f("arc", arc);
  f("cut", cut);
  const size_t need = shape == PictureShape::Polygon ? 3 : shape == PictureShape::Line ? 2 : 1;
  f.check(points.size() >= need, "points", "this shape needs at least " + std::to_string(need) + " points");
}

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.f;

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Clamping t keeps the nearest point between a and b; a zero-length segment falls back to a.
  const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  return glm::length(p - (a + ab * t));
}

float polygonDistance(const std::vector<glm::vec2>& v, glm::vec2 p) {
  float d = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, segmentDistance(p, v[j], v[i]));
    // Even-odd test: each edge crossed to the right of p flips inside. The first comparison also
    // rules out horizontal edges, which would divide by zero.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// Degrees clockwise from +x (y is down), in [0, 360).
float angleOf(glm::vec2 d) {
  float a = std::atan2(d.y, d.x) / kDegrees;
  return a < 0.f ? a + 360.f : a;
}

// An arc across 0 is written with an end past 360: for 350 to 380, a = 10 gives -340, then 20,
// which is within the span of 30.
bool withinArc(float a, float start, float end) {
  const float span = end - start;
  if (span >= 360.f) return true;
  float t = std::fmod(a - start, 360.f);
  if (t < 0.f) t += 360.f;
  return t <= span;
}

struct Bounds {
  glm::vec2 min{1e30f}, max{-1e30f};
  void add(glm::vec2 p, float grow) {
    min = glm::min(min, p - grow);
    max = glm::max(max, p + grow);
  }
};

Bounds boundsOf(const PictureLayer& l) {
  Bounds b;
  if (l.points.empty()) return b;
  const glm::vec2 c = l.points[0];
  switch (l.shape) {
    case PictureShape::Circle:
      b.add(c, std::max(l.size.x, l.size.y));
      break;
    case PictureShape::Box:
      // The half diagonal covers the box at any angle, so the rotation need not be worked out
      // here.
      b.add(c, glm::length(l.size) + l.round);
      break;
    case PictureShape::Polygon:
      for (glm::vec2 p : l.points) b.add(p, l.round);
      break;
    case PictureShape::Line:
      for (glm::vec2 p : l.points) b.add(p, l.size.x * 0.5f);
      break;
    case PictureShape::Ring:
      b.add(c, l.size.x + l.size.y * 0.5f);
      break;
  }
  return b;
}

}  // namespace

float pictureDistance(const PictureLayer& l, glm::vec2 p) {
  if (l.points.empty()) return 1e30f;
  const glm::vec2 c = l.points[0];
  switch (l.shape) {
    case PictureShape::Circle: {
      const float rx = l.size.x, ry = l.size.y > 0.f ? l.size.y : l.size.x;
      if (rx <= 0.f || ry <= 0.f) return 1e30f;
      if (rx == ry) return glm::length(p - c) - rx;
      // An ellipse: the circle's distance in stretched space, scaled back by the shorter radius
      // (close to exact near the outline, which is all the antialiasing needs).
      const glm::vec2 q = (p - c) / glm::vec2(rx, ry);
      return (glm::length(q) - 1.f) * std::min(rx, ry);
    }
    case PictureShape::Box: {
      glm::vec2 d = p - c;
      if (l.angle != 0.f) {
        // Turns the point by -angle instead of turning the box, so the test below stays
        // axis-aligned.
        const float a = -l.angle * kDegrees, ca = std::cos(a), sa = std::sin(a);
        d = {ca * d.x - sa * d.y, sa * d.x + ca * d.y};
      }
      // size holds half extents. With size (4, 2) and round 3, r is 2; a point 5 to the right
      // gives q = (3, 0) and distance 3 - 2 = 1.
      const float r = std::min(l.round, std::min(l.size.x, l.size.y));
      const glm::vec2 q = glm::abs(d) - (l.size - r);
      return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - r;
    }
    case PictureShape::Polygon:
      if (l.points.size() < 3) return 1e30f;
      return polygonDistance(l.points, p) - l.round;
    case PictureShape::Line: {
      float d = 1e30f;
      for (size_t i = 0; i + 1 < l.points.size(); ++i) d = std::min(d, segmentDistance(p, l.points[i], l.points[i + 1]));
      return d - l.size.x * 0.5f;
    }
    case PictureShape::Ring: {
      const float half = l.size.y * 0.5f;
      // Equal arc ends mean a full ring.
      if (l.arc.x == l.arc.y || withinArc(angleOf(p - c), l.arc.x, l.arc.y))
        return std::abs(glm::length(p - c) - l.size.x) - half;
      // Outside the arc the nearer end point counts, which gives the ring round caps.
      auto end = [&](float deg) { return c + l.size.x * glm::vec2(std::cos(deg * kDegrees), std::sin(deg * kDegrees)); };
      return std::min(glm::length(p - end(l.arc.x)), glm::length(p - end(l.arc.y))) - half;
    }
  }
  return 1e30f;
}

void rasterisePicture(const std::vector<PictureLayer>& layers, glm::vec2 canvas, int width, int height,
                      uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return;
  const size_t n = size_t(width) * size_t(height);
  // Premultiplied colour accumulates in floats, then rounds once.
  std::vector<glm::vec4> acc(n, glm::vec4(0.f));
  const glm::vec2 unitsPerPixel(canvas.x / float(width), canvas.y / float(height));
  const float pixel = std::max(unitsPerPixel.x, unitsPerPixel.y);
  for (const PictureLayer& l : layers) {
    const Bounds b = boundsOf(l);
    // A layer without points keeps its inverted bounds and stops here, before 1e30 could reach the
    // int casts.
    if (b.min.x > b.max.x) continue;
    // The extra pixel on each side leaves room for the soft edge; the clamps keep indexes inside
    // acc.
    const int x0 = std::max(0, int(std::floor(b.min.x / unitsPerPixel.x)) - 1);
    const int x1 = std::min(width - 1, int(std::ceil(b.max.x / unitsPerPixel.x)) + 1);
    const int y0 = std::max(0, int(std::floor(b.min.y / unitsPerPixel.y)) - 1);
    const int y1 = std::min(height - 1, int(std::ceil(b.max.y / unitsPerPixel.y)) + 1);
    const glm::vec4 src(glm::vec3(l.color) * l.color.a, l.color.a);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 p((float(x) + 0.5f) * unitsPerPixel.x, (float(y) + 0.5f) * unitsPerPixel.y);
        // Coverage fades over one pixel: 0.5 on the outline, 1 from half a pixel inside, 0 from
        // half a pixel outside.
        const float cover = std::clamp(0.5f - pictureDistance(l, p) / pixel, 0.f, 1.f);
        if (cover <= 0.f) continue;
        glm::vec4& dst = acc[size_t(y) * size_t(width) + size_t(x)];
        // A cut scales colour and alpha down together and ignores the layer's own colour.
        dst = l.cut ? dst * (1.f - cover) : src * cover + dst * (1.f - src.a * cover);
      }
    }
  }
  // The bytes written stay premultiplied by alpha.
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < 4; ++k)
      rgba[i * 4 + size_t(k)] = uint8_t(std::lround(std::clamp(acc[i][k], 0.f, 1.f) * 255.f));
}

}  // namespace eng
