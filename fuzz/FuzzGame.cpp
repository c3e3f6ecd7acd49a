/*
 * Plays scene data for the harnesses and stops the process when a rule is broken. Refused data is
 * an ordinary result, false with error lines, while a broken hierarchy or a control character in a
 * message is printed and aborts.
 */
#include "fuzz/FuzzGame.h"

#include <cstdio>
#include <cstdlib>

#include "tests/engine/data/TestComponents.h"
#include "engine/core/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/store/MemoryStore.h"
#include "game/core/GameComponents.h"
#include "game/core/GamePreferences.h"

namespace fuzz {

const eng::ComponentRegistry& SceneTypes() {
  static const eng::ComponentRegistry types = [] {
    eng::ComponentRegistry r = eng::test::testTypes();
    eng::RegisterEngineComponents(r);
    RegisterGameComponents(r);
    return r;
  }();
  return types;
}

bool PlayScene(const eng::SceneData& data, long frames, const std::function<void(long, eng::Engine&)>& feed,
               std::vector<std::string>& errors, bool reload) {
  // The store and the preferences scope are declared outside the engine's block, so both outlive
  // the engine that uses them.
  eng::MemoryStore store;
  GamePreferences::Scope prefs(store);
  bool ok;
  {
    eng::Engine e(1);
    e.store = &store;
    e.scene.registerScene("MainGame", [&](eng::Scene& scene) {
      const eng::LoadResult r = eng::loadScene(scene, SceneTypes(), data);
      errors.insert(errors.end(), r.errors.begin(), r.errors.end());
      return r.ok();
    });
    ok = e.scene.LoadSceneNow("MainGame");
    const auto checkScene = [&e] {
      if (const std::string fault = e.scene.checkHierarchy(); !fault.empty()) {
        std::fprintf(stderr, "scene invariant broken: %s\n", fault.c_str());
        std::abort();
      }
    };
    for (long f = 1; ok && f <= frames; ++f) {
      if (feed) feed(f, e);
      e.step();
      checkScene();
    }
    if (ok && reload) {
      // The result stays that of the first load; this second one does not change ok.
      e.scene.LoadScene("MainGame");
      for (int f = 0; f < 2; ++f) {
        e.step();
        checkScene();
      }
    }
  }
  return ok;
}

void CheckOneLine(std::string_view line) {
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count as
  // control characters. Tabs and newlines abort too.
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      std::fprintf(stderr, "a message holds control character 0x%02x: %.*s\n", static_cast<unsigned char>(c),
                   static_cast<int>(line.size()), line.data());
      std::abort();
    }
}

}  // namespace fuzz
