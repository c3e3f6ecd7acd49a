/*
 * Packs rasterised pictures into one square image and hands back their texture coordinates. A
 * lookup hashes the layers and canvas; a known key returns its stored rectangle, while a new one
 * is drawn into scratch_, copied in at the shelf cursor and remembered. Adding a picture or
 * clearing the image raises the revision. Clearing also drops the stored rectangles, so
 * coordinates returned earlier no longer match the pixels.
 */
#include "platform/gl/PictureAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {
namespace {

// FNV-1a over the values that decide the pixels.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};

uint64_t keyOf(const std::vector<eng::PictureLayer>& layers, glm::vec2 canvas) {
  Hash h;
  h.add(canvas);
  for (const eng::PictureLayer& l : layers) {
    h.add(int(l.shape));
    h.add(l.color);
    h.add(l.size);
    h.add(l.round);
    h.add(l.angle);
    h.add(l.arc);
    h.add(l.cut);
    // The count marks where this layer's points end and the next layer's fields begin.
    h.add(l.points.size());
    for (glm::vec2 p : l.points) h.add(p);
  }
  return h.h;
}

}  // namespace

void PictureAtlas::reset() {
  pixels_.assign(size_t(kSize) * kSize * 4, 0);
  cells_.clear();
  x_ = y_ = rowHeight_ = 0;
  ++revision_;
}

bool PictureAtlas::find(const std::vector<eng::PictureLayer>& layers, glm::vec2 canvas, glm::vec4& uv) {
  if (layers.empty() || canvas.x <= 0.f || canvas.y <= 0.f) return false;
  if (pixels_.empty()) reset();
  const uint64_t key = keyOf(layers, canvas);
  if (auto it = cells_.find(key); it != cells_.end()) {
    uv = it->second;
    return true;
  }
  const float longer = std::max(canvas.x, canvas.y);
  const int w = std::max(1, int(std::lround(kCell * canvas.x / longer)));
  // A 200 by 50 canvas gives 128 by 32 pixels, a 136 by 40 cell with padding.
  const int h = std::max(1, int(std::lround(kCell * canvas.y / longer)));
  const int cw = w + 2 * kPadding, ch = h + 2 * kPadding;
  if (x_ + cw > kSize) {
    x_ = 0;
    y_ += rowHeight_;
    rowHeight_ = 0;
  }
  // A cell is at most 136 pixels a side, so it fits the emptied image and the second call goes no
  // deeper.
  if (y_ + ch > kSize) {
    reset();
    return find(layers, canvas, uv);
  }
  scratch_.resize(size_t(w) * size_t(h) * 4);
  eng::rasterisePicture(layers, canvas, w, h, scratch_.data());
  const int left = x_ + kPadding, top = y_ + kPadding;
  for (int row = 0; row < h; ++row)
    std::memcpy(&pixels_[(size_t(top + row) * kSize + size_t(left)) * 4], &scratch_[size_t(row) * size_t(w) * 4],
                size_t(w) * 4);
  const float s = 1.f / float(kSize);
  uv = {float(left) * s, float(top + h) * s, float(left + w) * s, float(top) * s};
  cells_[key] = uv;
  x_ += cw;
  rowHeight_ = std::max(rowHeight_, ch);
  ++revision_;
  return true;
}

}  // namespace plat
