#include "engine/core/Engine.h"

namespace eng {

Engine::Engine(uint64_t seed) : random(seed), scene(slots, time), tweens(scene, time), physics(scene), anim(scene) {
  scene.engine = this;
}

Engine::~Engine() { scene.teardown(); }

void Engine::step() {
  input.beginFrame();
  const int fixedSteps = time.beginFrame(time.frameSeconds());
  scene.runPendingStarts();
  time.inFixedStep = true;
  for (int i = 0; i < fixedSteps; ++i) {
    scene.fixedUpdate();
    physics.step(time.fixedDeltaTime);
  }
  time.inFixedStep = false;
  scene.update();
  scene.runInvokes();
  scene.runRoutines();
  tweens.update(time.deltaTime, time.unscaledDeltaTime);
  anim.update(time.deltaTime);
  scene.lateUpdate();
  scene.endFrame();
  if (store) store->commitFrame();
}

}  // namespace eng
