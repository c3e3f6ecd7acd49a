#pragma once
// An effect object that removes itself once it has passed the ships' destination line.
#include "engine/scene/GameObject.h"

class ParticleDestroyer : public eng::Behaviour<ParticleDestroyer> {
 public:
  static constexpr const char* TypeName = "ParticleDestroyer";
  void Start() override;
  void Update() override;

 private:
  float destinationZ = 0;
  bool canInvoke = true;
};

// Effect markers with no behaviour of their own.
class PEDestoryTimed : public eng::Behaviour<PEDestoryTimed> {
 public:
  static constexpr const char* TypeName = "PEDestoryTimed";
};
