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

// Which UI shader a quad needs. Each has only its own work: a software rasteriser runs every
// branch of a shader for every pixel, so one shader for all would pay for all.
// Flat is a plain colour: the inside of a panel, away from its rounded or anti-aliased edges.
enum class UiPass : uint8_t { Solid, Radial, Glyph, Coin, Picture, Flat };
inline constexpr int kUiPassCount = 6;

// Consecutive quads drawn with the same shader: one draw each, in order.
// clipTest: the shader tests each pixel against the quad's clip rectangle. Only turned quads
// that cross their clip rectangle need it; the others are cut to it here.
// opaque: flat colour at full alpha, drawn without blending (which reads every pixel back).
struct UiRun {
  UiPass pass;
  uint32_t firstQuad;
  uint32_t quadCount;
  bool clipTest = false;
  bool opaque = false;
};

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
  const std::vector<UiRun>& runs() const { return runs_; }

 private:
  void pushQuad(const UiItem& item, glm::vec4 color, float x0, float y0, float x1, float y1,
                glm::vec2 uv0, glm::vec2 uv1, glm::vec4 params, glm::vec4 size);
  void pushQuad(const UiItem& item, glm::vec4 color, float x0, float y0, float x1, float y1,
                glm::vec2 uv0, glm::vec2 uv1, glm::vec4 params, glm::vec4 size, UiPass pass);
  // A plain panel: its inside as one flat quad, its edges (where the corners round and the
  // border is smoothed) as strips around it with the panel's shader. On a software rasteriser
  // the panel shader costs several times the flat one for every pixel.
  void pushPanel(const UiItem& item, glm::vec4 color, glm::vec4 params);

  TextLayout layout_;
  std::vector<TextQuad> quads_;
  std::vector<UiVertex> vertices_;
  std::vector<UiRun> runs_;
};

}  // namespace plat
