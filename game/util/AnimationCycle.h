#pragma once
// Starts its object's looping animation with a random phase and replays it at random moments,
// except on zip-line levels.
#include "engine/scene/GameObject.h"

namespace eng {
class Animator;
}

class AnimationCycle : public eng::Behaviour<AnimationCycle> {
 public:
  static constexpr const char* TypeName = "AnimationCycle";
  void Start() override;
  void OnDestroy() override { StopAllCoroutines(); }
  void methods(eng::Methods& m) override { m("Move", &AnimationCycle::Move); }
  eng::Routine Move();

 private:
  eng::Ref<eng::Animator> anim;
};
