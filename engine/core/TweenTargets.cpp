/*
 * Each function hands the tween system a getter and a setter that reach one property through a raw
 * pointer to the component. That pointer depends on the TweenTarget made from the same component,
 * which ends the tween once the component is gone, so a new function here needs both.
 */
#include "engine/core/TweenTargets.h"

#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {

TweenHandle TweenColor(TweenSystem& t, Material& m, const std::string& property, const Color& to, float duration) {
  // Stores the value GetColor gives for an absent property, so that an entry exists; the search
  // below has no end test and relies on it.
  if (!m.HasProperty(property)) m.SetColor(property, m.GetColor(property));
  // By index into the material's colours: properties are only ever added, so it stays valid.
  size_t index = 0;
  while (m.colors[index].name != property) ++index;
  Material* mp = &m;
  // The index is applied anew at each step, since a property added during the tween may move the
  // array's elements and leave a pointer dangling.
  return t.value(TweenTarget(m.ref<Material>()), [mp, index] { return mp->colors[index].value; },
                 [mp, index](const glm::vec4& v) { mp->colors[index].value = v; }, to, duration);
}

TweenHandle TweenColor(TweenSystem& t, Graphic& g, const Color& to, float duration) {
  Graphic* gp = &g;
  // Writes all four channels, so with a TweenAlpha on the same graphic, alpha takes whichever
  // tween wrote last.
  return t.value(TweenTarget(g.ref<Graphic>()), [gp] { return gp->color; }, [gp](const glm::vec4& v) { gp->color = v; },
                 to, duration);
}

TweenHandle TweenAlpha(TweenSystem& t, Graphic& g, float to, float duration) {
  Graphic* gp = &g;
  return t.value(TweenTarget(g.ref<Graphic>()), [gp] { return gp->color.a; }, [gp](float a) { gp->color.a = a; }, to,
                 duration);
}

TweenHandle TweenFillAmount(TweenSystem& t, Image& i, float to, float duration) {
  Image* ip = &i;
  return t.value(TweenTarget(i.ref<Image>()), [ip] { return ip->fillAmount(); },
                 [ip](float v) { ip->setFillAmount(v); }, to, duration);
}

TweenHandle TweenSizeDelta(TweenSystem& t, RectTransform& r, const glm::vec2& to, float duration) {
  RectTransform* rp = &r;
  return t.value(TweenTarget(r.ref<RectTransform>()), [rp] { return rp->sizeDelta(); },
                 [rp](const glm::vec2& v) { rp->setSizeDelta(v); }, to, duration);
}

TweenHandle TweenAnchoredPosition(TweenSystem& t, RectTransform& r, const glm::vec2& to, float duration) {
  RectTransform* rp = &r;
  return t.value(TweenTarget(r.ref<RectTransform>()), [rp] { return rp->anchoredPosition(); },
                 [rp](const glm::vec2& v) { rp->setAnchoredPosition(v); }, to, duration);
}

TweenHandle TweenAnchoredPositionX(TweenSystem& t, RectTransform& r, float to, float duration) {
  RectTransform* rp = &r;
  // y is read afresh at each write, so an X and a Y tween can run together: once the Y tween has
  // reached 40, this one writes {v, 40}.
  return t.value(TweenTarget(r.ref<RectTransform>()), [rp] { return rp->anchoredPosition().x; },
                 [rp](float v) { rp->setAnchoredPosition({v, rp->anchoredPosition().y}); }, to, duration);
}

TweenHandle TweenAnchoredPositionY(TweenSystem& t, RectTransform& r, float to, float duration) {
  RectTransform* rp = &r;
  return t.value(TweenTarget(r.ref<RectTransform>()), [rp] { return rp->anchoredPosition().y; },
                 [rp](float v) { rp->setAnchoredPosition({rp->anchoredPosition().x, v}); }, to, duration);
}

}  // namespace eng
