#include "app/GameSession.h"

#include <cstdio>

#include "engine/core/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "game/core/GameComponents.h"
#include "game/core/GamePreferences.h"

namespace app {

GameSession::~GameSession() {
  // The scene goes first: its components may still write the save while they are destroyed.
  engine.reset();
  if (store) store->flush();
  GamePreferences::Use(nullptr);
}

namespace {

// Loads the scene into a throwaway engine on an in-memory save, so that bad data is reported
// before the real save is opened or touched.
bool checkScene(const eng::ComponentRegistry& types, const std::string& file, std::string& error) {
  eng::MemoryStore scratch;
  GamePreferences::Use(&scratch);
  bool ok;
  {
    eng::Engine e(1);
    e.store = &scratch;
    const eng::LoadResult r = eng::loadScene(e.scene, types, file);
    ok = r.ok();
    for (const std::string& line : r.errors) error += line + "\n";
  }
  GamePreferences::Use(nullptr);
  return ok;
}

}  // namespace

int OpenSession(const Options& opts, uint64_t seed, const SessionDevices& dev, GameSession& s, std::string& error) {
  eng::RegisterEngineComponents(s.types);
  RegisterGameComponents(s.types);
  const bool demo = opts.scene == "demo";
  s.sceneFile = demo ? "" : (opts.scene.empty() ? DefaultSceneFile() : opts.scene);
  if (!demo && !checkScene(s.types, s.sceneFile, error)) return 2;

  s.dataDir = !opts.dataDir.empty() ? opts.dataDir : dev.defaultDataDir;
  if (s.dataDir.empty()) s.dataDir = DefaultDataDir(&error);
  if (s.dataDir.empty()) {
    error = "store: " + error + "\n";
    return 1;
  }
  // Taken before anything else is read or written in the folder; a second instance stops here.
  auto opened = eng::SqliteStore::open(s.dataDir);
  if (!opened) {
    error = opened.error + "\n";
    return 1;
  }
  // In a read-only folder the store has said that nothing is kept; the log cannot be either.
  const bool readOnly = opened.store->readOnly();
  s.store = std::move(opened.store);
  auto an = readOnly ? eng::LocalAnalytics::OpenResult{} : eng::LocalAnalytics::open(s.dataDir);
  if (an)
    s.analytics = std::move(an.analytics);
  else if (!readOnly)
    std::fprintf(stderr, "%s; events are not kept\n", an.error.c_str());
  s.browser = std::make_unique<eng::LocalBrowser>(dev.openUrl ? dev.openUrl : [](const std::string& url) {
    std::fprintf(stderr, "browser: no browser here; would open %s\n", url.c_str());
    return false;
  });
  s.haptics = TeeHaptics(dev.haptics);
  s.audio = TeeAudio(dev.audio);

  GamePreferences::Use(s.store.get());
  s.engine = std::make_unique<eng::Engine>(seed);
  eng::Engine& e = *s.engine;
  e.store = s.store.get();
  e.haptics = &s.haptics;
  e.analytics = s.analytics.get();
  e.social = &s.social;
  e.browser = s.browser.get();
  e.audio.setBackend(&s.audio);
  if (demo) return 0;
  const std::string file = s.sceneFile;
  const eng::ComponentRegistry* types = &s.types;
  e.scene.registerScene("MainGame", [file, types](eng::Scene& scene) {
    const eng::LoadResult r = eng::loadScene(scene, *types, file);
    for (const std::string& line : r.errors) std::fprintf(stderr, "%s\n", line.c_str());
    return r.ok();
  });
  if (!e.scene.LoadSceneNow("MainGame")) {
    error = s.sceneFile + ": the scene could not be loaded\n";
    return 2;
  }
  return 0;
}

}  // namespace app
