#pragma once
// On an effect that is spawned often: it gives itself back to the pool (or is destroyed, when
// not the pool's) once it has played for its lifetime of game seconds.
#include "engine/scene/GameObject.h"

class PooledEffect : public eng::Behaviour<PooledEffect> {
 public:
  static constexpr const char* TypeName = "PooledEffect";

  float lifetime = 1.5f;

  void fields(eng::Fields& f) override { f("lifetime", lifetime, {.min = 0.01}); }
  void OnEnable() override { age = 0; }
  void Update() override;

 private:
  float age = 0;
};
