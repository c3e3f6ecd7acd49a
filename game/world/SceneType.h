#pragma once
// The description on each world scene template: set pieces, labels, colours, element generators.
#include "engine/scene/GameObject.h"

class ElementsUnlocks;

class SceneType : public eng::Behaviour<SceneType> {
 public:
  static constexpr const char* TypeName = "SceneType";

  int currentSceneID = 0;
  bool stageForPassengers = false;
  eng::Ref<ElementsUnlocks> _elementUnlocker;

  void fields(eng::Fields& f) override;
};
