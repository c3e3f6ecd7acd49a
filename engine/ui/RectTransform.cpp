/*
 * Lays out a UI object by walking up to its outermost canvas and then back down, one parent
 * rectangle at a time. Rectangles stay unscaled on the way while scales gather in a separate map
 * to the screen, which canvasRect and screenRect apply at the end.
 */
#include "engine/ui/RectTransform.h"

#include <iterator>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

Rect RectTransform::layoutRect(const Rect& parent, glm::vec2& pivotPoint) const {
  const glm::vec2 boxMin = parent.min + parent.size() * anchorMin_;
  const glm::vec2 boxSize = parent.size() * (anchorMax_ - anchorMin_);
  const glm::vec2 size = boxSize + sizeDelta_;
  // With the default fields in a 540 x 960 parent at the origin, the anchor box is the point (270,
  // 480), so the rectangle runs from (220, 430) to (320, 530).
  const glm::vec2 p = boxMin + boxSize * pivot_ + anchoredPosition_;
  pivotPoint = p;
  return Rect::fromMinSize(p - size * pivot_, size);
}

Rect RectTransform::layoutRect(const Rect& parent) const {
  glm::vec2 p;
  return layoutRect(parent, p);
}

glm::vec2 RectTransform::pivotPoint(const Rect& parent) const {
  const glm::vec2 boxMin = parent.min + parent.size() * anchorMin_;
  const glm::vec2 boxSize = parent.size() * (anchorMax_ - anchorMin_);
  return boxMin + boxSize * pivot_ + anchoredPosition_;
}

bool UILayoutOf(const GameObject& obj, Rect& rect, UIMap& toScreen) {
  // The outermost canvas is the root; everything below it, nested canvases included, is a child.
  // The chain is gathered once (on the stack, unless it is deeper than any real UI), then laid
  // out from the root down.
  const Transform* local[64];
  std::vector<const Transform*> deep;
  size_t n = 0, rootAt = 0;
  const Canvas* root = nullptr;
  for (const Transform* t = &obj.transform; t; t = t->parent(), ++n) {
    // Once the array is full its entries move to the vector, which then holds the whole chain; a
    // non-empty vector marks that case below.
    if (n == std::size(local)) deep.assign(local, local + n);
    if (n < std::size(local))
      local[n] = t;
    else
      deep.push_back(t);
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
      root = c;
      rootAt = n;
    }
  }
  if (!root) return false;
  const Transform* const* chain = deep.empty() ? local : deep.data();
  rect = root->rootRect();
  toScreen = UIMap{glm::vec2(0.f), glm::vec2(root->scaleFactor())};
  // Starts just below the root canvas and ends at obj; when obj is the root itself, nothing runs
  // and the root rectangle stands.
  for (size_t i = rootAt; i-- > 0;) {
    const GameObject& o = chain[i]->gameObject();
    // The child's parent rectangle is the parent's own (unscaled) layout rectangle.
    const Rect parentRect = rect;
    const RectTransform* rt = o.GetComponent<RectTransform>();
    glm::vec2 pivot;
    rect = rt ? rt->layoutRect(parentRect, pivot) : parentRect;
    if (!rt) pivot = parentRect.center();
    // Scaling about the pivot keeps it in place: pivot 100 at screen scale 2 with local scale 2
    // gives offset -200 and scale 4, still landing on 200.
    toScreen = toScreen.scaledAbout(pivot, glm::vec2(o.transform.localScale()));
  }
  return true;
}

Rect RectTransform::canvasRect() const {
  Rect r;
  UIMap m;
  if (!alive() || !UILayoutOf(gameObject(), r, m)) return {};
  // The map ends in screen points, so dividing by the canvas's factor returns to canvas units with
  // local scales kept.
  const float s = canvas()->scaleFactor();
  const Rect sr = m.apply(r);
  return {sr.min / s, sr.max / s};
}

Rect RectTransform::screenRect() const {
  Rect r;
  UIMap m;
  if (!alive() || !UILayoutOf(gameObject(), r, m)) return {};
  return m.apply(r);
}

Canvas* RectTransform::canvas() const { return alive() ? Canvas::rootOf(gameObject()) : nullptr; }

void RectTransform::fields(Fields& f) {
  f("anchorMin", anchorMin_);
  f("anchorMax", anchorMax_);
  f("pivot", pivot_);
  f("anchoredPosition", anchoredPosition_);
  f("sizeDelta", sizeDelta_);
  layoutChanged();
}

}  // namespace eng
