#pragma once
// Axis-aligned rectangles in UI points (origin bottom-left, y up) and the offset-and-scale maps
// between a UI object's layout space, its canvas and the screen.
#include <algorithm>
#include <glm/glm.hpp>

namespace eng {

struct Rect {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};

  static Rect fromMinSize(glm::vec2 mn, glm::vec2 size) { return {mn, mn + size}; }
  glm::vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  // Edges included.
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const Rect&) const = default;
};

// p -> offset + scale * p, per axis. UI objects scale but do not rotate.
struct UIMap {
  glm::vec2 offset{0.f};
  glm::vec2 scale{1.f};

  glm::vec2 apply(glm::vec2 p) const { return offset + scale * p; }
  Rect apply(const Rect& r) const {
    const glm::vec2 a = apply(r.min), b = apply(r.max);
    return {glm::min(a, b), glm::max(a, b)};
  }
  // This map after a local scale s about the point pivot (both in this map's input space).
  UIMap scaledAbout(glm::vec2 pivot, glm::vec2 s) const { return {offset + scale * (pivot - s * pivot), scale * s}; }
};

}  // namespace eng
