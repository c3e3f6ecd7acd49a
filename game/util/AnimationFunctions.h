#pragma once
// Particle effects switched on and off by the events of its object's animation clips.
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

class AnimationFunctions : public eng::Behaviour<AnimationFunctions> {
 public:
  static constexpr const char* TypeName = "AnimationFunctions";
  std::vector<eng::Ref<eng::ParticleSystem>> particles;

  void fields(eng::Fields& f) override { f("particles", particles); }
  void methods(eng::Methods& m) override;
  void ActivateParticle(int ID);
  void DeactivateParticle(int ID);
};
