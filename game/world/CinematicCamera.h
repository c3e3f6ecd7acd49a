#pragma once
// The camera rig: carries the view on to the next level and shakes it on a hit.
#include "engine/scene/GameObject.h"

class CinematicCamera : public eng::Behaviour<CinematicCamera> {
 public:
  static constexpr const char* TypeName = "CinematicCamera";
  static eng::Ref<CinematicCamera> instance;

  void Awake() override { instance = ref<CinematicCamera>(); }
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void methods(eng::Methods& m) override { m("ShakeCamera", &CinematicCamera::ShakeCamera); }

  // Shakes the rig's position for 0.6 s, strength 1, vibrato 10, randomness 90, fading out.
  void ShakeCamera();
};
