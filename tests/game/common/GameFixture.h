#pragma once
// The real main scene on an in-memory save, with recording back ends, stepped by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/store/MemoryStore.h"
#include "common/MainScene.h"
#include "game/core/GameComponents.h"
#include "game/core/GamePreferences.h"

namespace dh::test {

inline std::string MainScene() { return MainScenePath(); }

class GameFixture : public ::testing::Test {
 protected:
  eng::MemoryStore store;
  GamePreferences::Scope prefs{store};
  eng::RecordingHaptics haptics;
  eng::RecordingAnalytics analytics;
  eng::NullAudioBackend audio;
  eng::ComponentRegistry types;
  std::unique_ptr<eng::Engine> engine;

  // Stored values to put in place before the scene loads.
  virtual void Prepare() {}
  virtual bool Consented() { return true; }

  void SetUp() override {
    Prepare();
    eng::RegisterEngineComponents(types);
    RegisterGameComponents(types);
    engine = std::make_unique<eng::Engine>(7);
    engine->store = &store;
    engine->haptics = &haptics;
    engine->analytics = &analytics;
    engine->audio.setBackend(&audio);
    const std::string file = MainScene();
    const eng::ComponentRegistry* t = &types;
    engine->scene.registerScene("MainGame", [file, t](eng::Scene& s) {
      const eng::LoadResult r = eng::loadScene(s, *t, file);
      for (const auto& e : r.errors) ADD_FAILURE() << e;
      return r.ok();
    });
    ASSERT_TRUE(engine->scene.LoadSceneNow("MainGame"));
    // Past the first start's consent panel (after the load: a new save is emptied by it), unless
    // the test is about the panel.
    if (Consented()) store.SetInt("GDPR", 1);
  }

  void TearDown() override {
    engine.reset();
  }

  void frames(int n) { engine->step(n); }
  // Steps until pred holds; false after maxFrames.
  template <class P>
  bool until(P pred, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      engine->step();
    }
    return pred();
  }
  std::vector<std::string> soundNames() const {
    std::vector<std::string> v;
    for (const auto& p : audio.plays) v.push_back(p.source);
    return v;
  }
  int plays(const std::string& name) const {
    int n = 0;
    for (const auto& p : audio.plays) n += p.source == name;
    return n;
  }
  void pressStart() {
    engine->input.pressButton("Canvas/HomePanel/StartButton");
    engine->step();
  }
  void hold(bool down) { engine->input.setPointer(down, {270.f, 560.f}); }
};

}  // namespace dh::test
