#pragma once
// Eases the global time scale into the tutorial's slow motion and back, on real time.
#include "engine/scene/GameObject.h"

class TimeController : public eng::Behaviour<TimeController> {
 public:
  static constexpr const char* TypeName = "TimeController";
  static eng::Ref<TimeController> instance;

  void Awake() override { instance = ref<TimeController>(); }
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void methods(eng::Methods& m) override;

  void SlowTimeScale();
  void ResetTimeScale();

 private:
  void easeTo(float target);
};
