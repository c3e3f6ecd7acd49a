#pragma once
// On a chest's animated body: the opening clip calls EndedOpenAnimation at its end, which hands
// over to the chest on the parent object.
#include "engine/scene/GameObject.h"

class EndedChestAnimation : public eng::Behaviour<EndedChestAnimation> {
 public:
  static constexpr const char* TypeName = "EndedChestAnimation";
  void methods(eng::Methods& m) override { m("EndedOpenAnimation", &EndedChestAnimation::EndedOpenAnimation); }
  void EndedOpenAnimation();
};
