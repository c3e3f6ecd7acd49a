#pragma once
// Scales an object uniformly to nothing and destroys it when the scaling ends; a destroyed
// object ends the tween silently.
#include "engine/tween/TweenSystem.h"

inline eng::TweenHandle ShrinkAway(eng::TweenSystem& tweens, eng::GameObject& obj, float duration) {
  eng::Ref<eng::GameObject> self = obj.ref();
  eng::Scene* scene = &obj.scene();
  return tweens.scale(self, glm::vec3(0.f), duration).onComplete([self, scene] {
    if (self) scene->Destroy(*self);
  });
}
