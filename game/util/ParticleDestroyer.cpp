/*
 * Start sets a limit 5 units short of the first ship destination's z, and Update destroys the
 * object beyond it; without a destination, the object is left alone.
 */
#include "game/util/ParticleDestroyer.h"

#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"

void ParticleDestroyer::Start() {
  GameManager* gm = GameManager::instance.get();
  if (gm && !gm->shipDestinations.empty() && gm->shipDestinations[0])
    destinationZ = gm->shipDestinations[0]->transform.position().z - 5.f;
  else
    canInvoke = false;
}

void ParticleDestroyer::Update() {
  if (canInvoke && transform().position().z > destinationZ) scene().Destroy(gameObject());
}
