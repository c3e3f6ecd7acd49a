#pragma once
// A trigger zone on the lane: the first ship to enter ends the fast motion.
#include "engine/scene/GameObject.h"

class SlowDownShips : public eng::Behaviour<SlowDownShips> {
 public:
  static constexpr const char* TypeName = "SlowDownShips";
  void OnTriggerEnter(eng::Collider& other) override;
};
