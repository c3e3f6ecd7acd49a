#pragma once
// Survives scene reloads and carries fromRestart across one.
#include "engine/scene/GameObject.h"

class GlobalVariables : public eng::Behaviour<GlobalVariables> {
 public:
  static constexpr const char* TypeName = "GlobalVariables";
  static eng::Ref<GlobalVariables> instance;

  bool fromRestart = false;

  void Awake() override;
  void OnDestroy() override;
};
