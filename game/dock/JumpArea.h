#pragma once
#include "engine/scene/GameObject.h"

// Marks the jump-area objects.
class JumpArea : public eng::Behaviour<JumpArea> {
 public:
  static constexpr const char* TypeName = "JumpArea";
};
