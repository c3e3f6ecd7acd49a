#include "engine/anim/AnimSystem.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"

namespace eng {

AnimSystem::AnimSystem(Scene& scene) : scene_(scene), animators_(scene.registry().track<Animator>()) {}

void AnimSystem::update(float dt) {
  // The list only changes with its version, so an unchanged one gathers what it did last frame.
  if (!gathered_ || animators_.version() != liveVersion_) {
    live_.clear();
    animators_.forEach([&](Component* c) {
      auto* a = static_cast<Animator*>(c);
      live_.emplace_back(a, &scene_.slots(), a->id());
    });
    liveVersion_ = animators_.version();
    gathered_ = true;
  }
  // An animator switched off or destroyed by an earlier one's event this frame is skipped.
  // A live handle is the animator's own liveness (same slot table, same id): asked once.
  for (const Ref<Animator>& a : live_)
    if (a && a->enabled() && a->gameObject().activeInHierarchy()) a->step(dt);
}

}  // namespace eng
