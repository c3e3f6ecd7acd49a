/*
 * Works out which rectangle an image covers, first fitted to the sprite's aspect, then cut by a
 * straight fill. Both steps take a rectangle and return a new one, leaving the layout untouched.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// NaN is tested first because std::clamp would hand it back unchanged.
void Image::setFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

void Image::SetNativeSize() {
  const Sprite* s = sprite.get();
  if (!s || !alive()) return;
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->setSizeDelta(s->nativeSize);
}

Rect Image::drawRect(const Rect& r) const {
  const Sprite* s = sprite.get();
  if (!preserveAspect || !s || s->nativeSize.x <= 0 || s->nativeSize.y <= 0 || r.width() <= 0 || r.height() <= 0)
    return r;
  const float aspect = s->nativeSize.x / s->nativeSize.y;
  glm::vec2 size = r.size();
  // The side in excess shrinks: a 200 x 100 rectangle with a square sprite becomes 100 x 100,
  // centred.
  if (size.x / size.y > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  const glm::vec2 c = r.center();
  return {c - size * 0.5f, c + size * 0.5f};
}

Rect Image::filledRect(const Rect& r) const {
  Rect out = r;
  const float a = fillAmount_;
  if (fillMethod == FillMethod::Horizontal) {
    // Origin 1 moves the left edge instead: x from 0 to 200 at 0.25 leaves 150 to 200, where
    // origin 0 leaves 0 to 50.
    if (fillOrigin == 1)
      out.min.x = r.max.x - r.width() * a;
    else
      out.max.x = r.min.x + r.width() * a;
  } else if (fillMethod == FillMethod::Vertical) {
    if (fillOrigin == 1)
      out.min.y = r.max.y - r.height() * a;
    else
      out.max.y = r.min.y + r.height() * a;
  }
  return out;
}

void Image::fields(Fields& f) {
  graphicFields(f);
  f("sprite", sprite);
  f("fillMethod", fillMethod, {.min = 0, .max = static_cast<int>(FillMethod::Radial360)});
  f("fillOrigin", fillOrigin, {.min = 0, .max = 3});
  f("fillClockwise", fillClockwise);
  f("fillAmount", fillAmount_, {.min = 0, .max = 1});
  f("preserveAspect", preserveAspect);
}

void Image::methods(Methods& m) {
  m("SetNativeSize", &Image::SetNativeSize);
  m("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace eng
