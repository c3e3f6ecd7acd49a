#pragma once
// The engine: one scene with its time, input, randomness and systems, stepped a frame at a time.
#include <cstdint>
#include <utility>

#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/Browser.h"
#include "engine/services/Haptics.h"
#include "engine/services/SocialSdk.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"

namespace eng {

class Engine {
 public:
  explicit Engine(uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  SlotTable slots;
  Time time;
  Input input;
  Random random;
  Scene scene;
  TweenSystem tweens;
  PhysicsWorld physics;
  AnimSystem anim;
  AudioSystem audio;
  UISystem ui;
  // The save; committed at the end of every frame. Owned by the caller.
  KeyValueStore* store = nullptr;
  // Services, owned by the caller; null ones are skipped by the game.
  Haptics* haptics = nullptr;
  Analytics* analytics = nullptr;
  SocialSdk* social = nullptr;
  Browser* browser = nullptr;

  // Asks the front end to copy the save to lasting storage once this frame has committed (a
  // level's end, a purchase): a front end whose store lasts as it commits ignores it.
  void requestSave() { saveRequested_ = true; }
  // True once after requestSave; the front end takes it after the frame.
  bool takeSaveRequest() { return std::exchange(saveRequested_, false); }

  // One frame of 1 / targetFrameRate s of real time, in the engine's fixed order.
  void step();
  void step(int frames) {
    for (int i = 0; i < frames; ++i) step();
  }

 private:
  bool saveRequested_ = false;
};

}  // namespace eng
