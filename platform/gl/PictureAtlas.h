#pragma once
// The sprites' pictures, rasterised on first use into one RGBA texture image (premultiplied
// alpha) by shelf packing. A picture is found again by its content, so a reloaded scene's
// sprites reuse what is already there. When the image is full it starts over; the next frames
// rasterise again what they show.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Picture.h"

namespace plat {

class PictureAtlas {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kCell = 128;   // pixels on a picture's longer side
  static constexpr int kPadding = 4;  // clear pixels around each, so shrinking never bleeds

  // Texture coordinates of the picture (u0, v0 at the bottom-left corner, u1, v1 at the top
  // right; v runs down the image), rasterising it if needed. False for a sprite without layers.
  bool find(const std::vector<eng::PictureLayer>& layers, glm::vec2 canvas, glm::vec4& uv);

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Bumped whenever the pixels change.
  uint32_t revision() const { return revision_; }
  size_t count() const { return cells_.size(); }

 private:
  void reset();

  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, glm::vec4> cells_;
  std::vector<uint8_t> scratch_;
  int x_ = 0, y_ = 0, rowHeight_ = 0;
  uint32_t revision_ = 0;
};

}  // namespace plat
