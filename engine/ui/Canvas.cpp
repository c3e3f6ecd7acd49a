/*
 * Derives the canvas's scale and root rectangle from the screen size: a 1080 x 2400 screen at
 * reference width 540 gives scale 2 and a 540 x 1200 rectangle.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"

namespace eng {

float Canvas::scaleFactor() const {
  return referenceResolution_.x > 0 && screenSize.x > 0 ? screenSize.x / referenceResolution_.x : 1.f;
}

Rect Canvas::rootRect() const { return {glm::vec2(0.f), screenSize / scaleFactor()}; }

Canvas* Canvas::rootOf(const GameObject& obj) {
  Canvas* found = nullptr;
  // Climbs to the top without stopping, so the outermost canvas overwrites inner ones.
  for (const Transform* t = &obj.transform; t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

void Canvas::fields(Fields& f) {
  f("referenceResolution", referenceResolution_);
  f("sortOrder", sortOrder_);
  layoutChanged();
  f.check(referenceResolution_.x > 0 && referenceResolution_.y > 0, "referenceResolution",
          "referenceResolution must be positive");
}

}  // namespace eng
