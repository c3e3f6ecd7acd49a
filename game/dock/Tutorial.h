#pragma once
#include "engine/scene/GameObject.h"

// The tutorial zone of the first level: a ship leaving it removes the hand and ends slow motion.
class Tutorial : public eng::Behaviour<Tutorial> {
 public:
  static constexpr const char* TypeName = "Tutorial";
  static eng::Ref<Tutorial> instance;

  void Awake() override { instance = ref<Tutorial>(); }
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void OnTriggerExit(eng::Collider& other) override;
};
