/*
 * Keeps objects that share a clip out of step, with a random "Cycle" value at the start and random
 * waits of up to two seconds between replays.
 */
#include "game/util/AnimationCycle.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/world/WorldGenerator.h"

void AnimationCycle::Start() {
  if (auto* a = GetComponent<eng::Animator>()) anim = a->ref<eng::Animator>();
  if (anim) anim->SetFloat("Cycle", engine().random.Range(0.f, 1.f));
  StartCoroutine("Move");
}

eng::Routine AnimationCycle::Move() {
  for (;;) {
    // Checked before each replay; once a zip line is in use the routine ends for good.
    if (WorldGenerator* w = WorldGenerator::instance.get(); w && w->usingZipLine) co_return;
    if (anim) anim->Play("Move");
    co_await eng::WaitForSeconds(engine().random.Range(0.f, 2.f));
  }
}
