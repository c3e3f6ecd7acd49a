/*
 * Runs one frame by calling the systems in a fixed order, from input through fixed steps, updates,
 * tweens and animation to audio and the save's commit. A frame may hold zero or several fixed
 * steps.
 */
#include "engine/core/Engine.h"

#include <cstdio>

namespace eng {

Engine::Engine(uint64_t seed) : random(seed), scene(slots, time), tweens(scene, time, &random), physics(scene), anim(scene), audio(scene), ui(scene) {
  scene.engine = this;
}

// Teardown runs while the systems that refer to the scene still exist; the members are destroyed
// afterwards, in reverse order of declaration.
Engine::~Engine() { scene.teardown(); }

void Engine::step() {
  input.beginFrame();
  // The pointer's UI hit test and button clicks (the platform's, a bot's or a replay's).
  for (const std::string& note : ui.beginFrame(input)) std::fprintf(stderr, "ui: %s\n", note.c_str());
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
  audio.update(time.unscaledDeltaTime);
  scene.endFrame();
  if (store) store->commitFrame();
}

}  // namespace eng
