/*
 * Registers two methods by name that play or stop one entry of the particle list, chosen by index.
 */
#include "game/util/AnimationFunctions.h"

#include "engine/render/ParticleSystem.h"

void AnimationFunctions::methods(eng::Methods& m) {
  m("ActivateParticle", &AnimationFunctions::ActivateParticle);
  m("DeactivateParticle", &AnimationFunctions::DeactivateParticle);
}

void AnimationFunctions::ActivateParticle(int ID) {
  // An index outside the list or an empty slot is ignored, so a clip's event may outlive the
  // effect it names.
  if (ID >= 0 && ID < static_cast<int>(particles.size()) && particles[static_cast<size_t>(ID)])
    particles[static_cast<size_t>(ID)]->Play();
}

void AnimationFunctions::DeactivateParticle(int ID) {
  if (ID >= 0 && ID < static_cast<int>(particles.size()) && particles[static_cast<size_t>(ID)])
    particles[static_cast<size_t>(ID)]->Stop();
}
