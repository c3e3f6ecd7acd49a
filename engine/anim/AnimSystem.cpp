#include "engine/anim/AnimSystem.h"

#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"

namespace eng {

void AnimSystem::update(float dt) {
  live_.clear();
  scene_.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
      // The type name first: a failing dynamic_cast on every component costs more than the frame's playback.
      if (std::strcmp(c->typeName(), Animator::TypeName) != 0) continue;
      if (auto* a = dynamic_cast<Animator*>(c.get())) live_.emplace_back(a, &scene_.slots(), a->id());
    }
  });
  // An animator switched off or destroyed by an earlier one's event this frame is skipped.
  for (const Ref<Animator>& a : live_)
    if (a && a->isActiveAndEnabled()) a->step(dt);
}

}  // namespace eng
