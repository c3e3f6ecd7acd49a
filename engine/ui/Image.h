#pragma once
// A picture in a UI rectangle: a sprite (none: a plain rectangle of `color`) tinted by `color`,
// optionally only partly drawn by its fill amount.
//
// Fill methods and origins (fillAmount 0 draws nothing, 1 all):
//   Horizontal  origin 0 fills from the left edge, 1 from the right
//   Vertical    origin 0 fills from the bottom, 1 from the top
//   Radial360   a pie from the direction of origin 0 bottom, 1 right, 2 top, 3 left, turning
//               clockwise (or anticlockwise when fillClockwise is off) by fillAmount x 360 degrees
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace eng {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public GraphicOf<Image> {
 public:
  static constexpr const char* TypeName = "Image";

  Ref<Sprite> sprite;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Keep the sprite's native aspect: drawn in the largest centred rectangle of that aspect.
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1 (NaN counts as 0).
  void setFillAmount(float v);
  void SetFillAmount(float v) { setFillAmount(v); }
  // The rectangle's size delta takes the sprite's native size (nothing without a sprite or a
  // RectTransform).
  void SetNativeSize();

  // Where to draw within the laid-out rectangle r: preserveAspect applied.
  Rect drawRect(const Rect& r) const;
  // The part of r that a horizontal or vertical fill leaves visible (r itself for the others).
  Rect filledRect(const Rect& r) const;

  void fields(Fields& f) override;
  void methods(Methods& m) override;

 private:
  float fillAmount_ = 1.f;
};

}  // namespace eng
