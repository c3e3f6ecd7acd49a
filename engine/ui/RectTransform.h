#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle (the canvas's root rectangle
// for the canvas's direct children). All values in canvas units, y up.
//
//   anchor box   = parent.min + parent.size * (anchorMin .. anchorMax)
//   size         = anchor box size + sizeDelta
//   pivot point  = anchor box min + anchor box size * pivot + anchoredPosition
//   rect         = the rectangle of that size whose point `pivot` (0..1 within it) is the pivot point
//
// The object's transform localScale (x, y) scales the object and its children about the pivot
// point (punches and press effects); its localPosition and rotation are not used by UI objects.
// An object in a UI tree without a RectTransform fills its parent's rectangle.
#include <cstring>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;
class GameObject;

class RectTransform : public Behaviour<RectTransform> {
 public:
  static constexpr const char* TypeName = "RectTransform";

  // Written through the setters, which tell the scene that the layout may have changed.
  const glm::vec2& anchorMin() const { return anchorMin_; }
  const glm::vec2& anchorMax() const { return anchorMax_; }
  const glm::vec2& pivot() const { return pivot_; }
  const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
  const glm::vec2& sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(const glm::vec2& v) { set(anchorMin_, v); }
  void setAnchorMax(const glm::vec2& v) { set(anchorMax_, v); }
  void setPivot(const glm::vec2& v) { set(pivot_, v); }
  void setAnchoredPosition(const glm::vec2& v) { set(anchoredPosition_, v); }
  void setSizeDelta(const glm::vec2& v) { set(sizeDelta_, v); }

  // Layout in a parent rectangle, before any scale.
  Rect layoutRect(const Rect& parent) const;
  glm::vec2 pivotPoint(const Rect& parent) const;
  // Both at once (the pivot point is worked out on the way to the rectangle).
  Rect layoutRect(const Rect& parent, glm::vec2& pivotPoint) const;
  // The rectangle as drawn, in canvas units / in screen points (scales applied). Empty when the
  // object is not in a canvas's tree.
  Rect canvasRect() const;
  Rect screenRect() const;
  Canvas* canvas() const;

  void fields(Fields& f) override;

 private:
  void set(glm::vec2& field, const glm::vec2& v) {
    if (std::memcmp(&field, &v, sizeof v) == 0) return;
    field = v;
    layoutMoved();
  }
  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.f};
  glm::vec2 sizeDelta_{100.f, 100.f};
};

// Layout of any object in a UI tree: its rectangle in its parent's layout space and the map from
// its own layout space to screen points. False when obj is not under a canvas.
bool UILayoutOf(const GameObject& obj, Rect& rect, UIMap& toScreen);

}  // namespace eng
