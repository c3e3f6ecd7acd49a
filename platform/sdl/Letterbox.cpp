/*
 * Fits the portrait view into a drawable, then restates it as window shares and as a reference
 * size that follows its shape.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace plat {

Viewport portraitView(glm::ivec2 drawable) {
  const int w = std::max(drawable.x, 0), h = std::max(drawable.y, 0);
  if (w == 0 || h == 0) return {0, 0, w, h};
  const float aspect = float(w) / float(h);
  int vw = w, vh = h;
  // A 1920x1080 drawable gives width 608 at x 656.
  if (aspect > kWidestPortrait) vw = std::max(1, int(std::lround(float(h) * kWidestPortrait)));
  // A 1080x3000 one keeps its width and gets height 2520 at y 240.
  if (aspect < kTallestPortrait) vh = std::max(1, int(std::lround(float(w) / kTallestPortrait)));
  vw = std::min(vw, w);
  vh = std::min(vh, h);
  return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

ViewShare viewShare(const Viewport& view, glm::ivec2 drawable) {
  if (drawable.x <= 0 || drawable.y <= 0 || view.width <= 0 || view.height <= 0) return kWholeWindow;
  const float w = float(drawable.x), h = float(drawable.y);
  const float top = h - float(view.y + view.height);  // the view's y counts from the bottom
  return {float(view.x) / w, top / h, float(view.width) / w, float(view.height) / h};
}

glm::vec2 referenceScreen(const Viewport& view) {
  // An empty view falls back to 9:16, giving 540 by 960 and no division by zero.
  const float aspect = view.width > 0 && view.height > 0 ? float(view.width) / float(view.height) : 0.5625f;
  return {540.0f, 540.0f / aspect};
}

}  // namespace plat
