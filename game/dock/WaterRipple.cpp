/*
 * Computes scale and alpha from a single age counter, which OnEnable sets back to zero, and from
 * values captured on the first Update.
 */
#include "game/dock/WaterRipple.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

void WaterRipple::fields(eng::Fields& f) {
  f("duration", duration, {.min = 0.01, .max = 60});
  f("endScale", endScale, {.min = 0, .max = 100});
  f("delay", delay, {.min = 0, .max = 60});
}

void WaterRipple::Update() {
  // Captured once and kept through later activations; reading them again would take the spread,
  // faded ring as the starting size.
  if (!ready) {
    ready = true;
    baseScale = transform().localScale();
    if (auto* r = GetComponent<eng::MeshRenderer>()) {
      ring = r->ref<eng::MeshRenderer>();
      baseAlpha = r->drawColor().a;
      r->overrideColor = true;
      r->color = r->drawColor();
    }
  }
  age += engine().time.deltaTime;
  const float t = std::clamp((age - delay) / duration, 0.f, 1.f);
  // Fast at first, slowing as it spreads.
  const float grow = 1.f - (1.f - t) * (1.f - t);
  // With endScale 4, halfway through gives grow 0.75 and a factor of 3.25, while alpha is at half.
  const float k = t <= 0.f ? 0.f : 1.f + (endScale - 1.f) * grow;
  transform().setLocalScale(glm::vec3(baseScale.x * k, baseScale.y, baseScale.z * k));
  if (eng::MeshRenderer* r = ring.get()) r->color.a = baseAlpha * (1.f - t);
}
