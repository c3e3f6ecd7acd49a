/*
 * Ages the effect each frame and despawns it when its time is up; OnEnable restarts the age, so a
 * reused copy gets its full lifetime.
 */
#include "game/world/PooledEffect.h"

#include "engine/core/Engine.h"
#include "game/world/ObjectPooler.h"

void PooledEffect::Update() {
  age += static_cast<float>(engine().time.deltaTime);
  if (age >= lifetime) ObjectPooler::Despawn(scene(), gameObject());
}
