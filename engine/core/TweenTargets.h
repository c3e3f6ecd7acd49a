#pragma once
// Tweens of what the render and UI models hold (colours, alphas, fills, rectangles), built on
// the tween system's value tweens and keyed by their component, so kill and complete by target
// reach them and a destroyed target ends them silently.
#include <string>

#include "engine/tween/TweenSystem.h"

namespace eng {

class Material;
class Graphic;
class Image;
class RectTransform;

TweenHandle TweenColor(TweenSystem& t, Material& m, const std::string& property, const Color& to, float duration);
TweenHandle TweenColor(TweenSystem& t, Graphic& g, const Color& to, float duration);
// An image's or a label's alpha.
TweenHandle TweenAlpha(TweenSystem& t, Graphic& g, float to, float duration);
TweenHandle TweenFillAmount(TweenSystem& t, Image& i, float to, float duration);
TweenHandle TweenSizeDelta(TweenSystem& t, RectTransform& r, const glm::vec2& to, float duration);
TweenHandle TweenAnchoredPosition(TweenSystem& t, RectTransform& r, const glm::vec2& to, float duration);
TweenHandle TweenAnchoredPositionX(TweenSystem& t, RectTransform& r, float to, float duration);
TweenHandle TweenAnchoredPositionY(TweenSystem& t, RectTransform& r, float to, float duration);

}  // namespace eng
