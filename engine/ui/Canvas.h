#pragma once
// The root of a UI tree, drawn over the 3D view (screen-space overlay).
//
// Canvas units: the canvas is laid out on a reference screen of referenceResolution (540 x 960)
// and scaled to the real screen by matching its width: scaleFactor = screen width / 540. A screen
// taller than 9:16 thus gets more canvas height, never a narrower one. Screen points (what Input
// reports) = canvas units x scaleFactor, origin bottom-left on both.
//
// Canvases draw in ascending sortOrder (ties: creation order), each tree in hierarchy order: a
// later sibling is drawn over an earlier one. A canvas inside another canvas's tree is laid out
// and drawn as a plain child of that tree.
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

class GameObject;

class Canvas : public Behaviour<Canvas> {
 public:
  static constexpr const char* TypeName = "Canvas";

  const glm::vec2& referenceResolution() const { return referenceResolution_; }
  void setReferenceResolution(const glm::vec2& r) {
    referenceResolution_ = r;
    layoutChanged();
  }
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) {
    sortOrder_ = order;
    layoutChanged();
  }
  // The screen in points; set each frame by the UI system from the front end's window size.
  glm::vec2 screenSize{540.f, 960.f};

  float scaleFactor() const;
  // The whole screen, in canvas units: the rectangle the canvas's children lay out in.
  Rect rootRect() const;
  // The outermost canvas above obj (obj included), or null when obj is not in a UI tree.
  static Canvas* rootOf(const GameObject& obj);

  void fields(Fields& f) override;

 private:
  glm::vec2 referenceResolution_{540.f, 960.f};
  int sortOrder_ = 0;
};

}  // namespace eng
