#pragma once
// Turns the frame's UI items, in order, into one vertex stream of quads for a single draw:
// panels and images (rounded corners, fills), text glyphs and icons.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/FrameDesc.h"
#include "platform/gl/TextLayout.h"

namespace plat {

enum class UiMode : uint8_t { Solid = 0, Glyph = 1, Coin = 2, Picture = 3 };

// Four per quad: bottom-left, bottom-right, top-right, top-left.
struct UiVertex {
  glm::vec2 pos;     // pixels
  glm::vec2 uv;      // atlas coordinates for glyphs, 0..1 across the quad otherwise
  glm::vec4 color;
  glm::vec4 params;  // mode, fill method, fill amount, fill origin + 4 if clockwise
  glm::vec4 size;    // quad width, height (pixels), corner radius, screen px per atlas px
  glm::vec4 clip;    // x0, y0, x1, y1 in pixels
};

// The tint of a button that is not interactable.
inline glm::vec4 dimmedColor(glm::vec4 c) {
  return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a * 0.75f};
}

class UiBatch {
 public:
  void build(const FrameDesc& frame, FontAtlas& atlas);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  size_t quadCount() const { return vertices_.size() / 4; }

 private:
  void pushQuad(const UiItem& item, glm::vec4 color, float x0, float y0, float x1, float y1,
                glm::vec2 uv0, glm::vec2 uv1, glm::vec4 params, glm::vec4 size);

  TextLayout layout_;
  std::vector<TextQuad> quads_;
  std::vector<UiVertex> vertices_;
};

}  // namespace plat
