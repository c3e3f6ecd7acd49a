/*
 * Works out what a renderer draws with by walking up its parents on each call; nothing is cached,
 * so a new parent or composite material shows at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/GameObject.h"

namespace eng {

namespace {
// Starts at the parent, so r itself is not returned and repeated calls climb through nested
// composites until null.
MeshRenderer* compositeAbove(const MeshRenderer& r) {
  for (Transform* t = r.transform().parent(); t; t = t->parent())
    if (auto* p = t->gameObject().GetComponent<MeshRenderer>(); p && p->shape == MeshShape::Composite) return p;
  return nullptr;
}
}  // namespace

Material* MeshRenderer::drawMaterial() const {
  if (Material* m = material_.get()) return m;
  for (const MeshRenderer* c = compositeAbove(*this); c; c = compositeAbove(*c))
    if (Material* m = c->material_.get()) return m;
  return nullptr;
}

Color MeshRenderer::drawColor() const {
  if (overrideColor) return color;
  const Material* m = drawMaterial();
  return m ? m->color() : Color(1.f);
}

bool MeshRenderer::isDrawn() const {
  if (!isActiveAndEnabled() || !visible || shape == MeshShape::Composite) return false;
  for (const MeshRenderer* c = compositeAbove(*this); c; c = compositeAbove(*c))
    if (!c->visible || !c->enabled()) return false;
  return true;
}

void MeshRenderer::fields(Fields& f) {
  // Torus is the last enumerator; a shape added after it needs this bound moved too.
  f("shape", shape, {.min = 0, .max = static_cast<int>(MeshShape::Torus)});
  f("material", material_);
  f("visible", visible);
  f("overrideColor", overrideColor);
  f("color", color);
}

void MeshRenderer::methods(Methods& m) { m("SetVisible", &MeshRenderer::SetVisible); }

}  // namespace eng
