#pragma once
// A scene-surviving object with no behaviour of its own.
#include "engine/scene/GameObject.h"

class SingletonScript : public eng::Behaviour<SingletonScript> {
 public:
  static constexpr const char* TypeName = "SingletonScript";
  static eng::Ref<SingletonScript> instance;

  float changeVariable = 0;

  void Awake() override;
  void OnDestroy() override;
  void fields(eng::Fields& f) override { f("changeVariable", changeVariable); }
};
