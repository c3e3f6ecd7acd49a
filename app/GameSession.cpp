#include "app/GameSession.h"

#include <cstdio>
#include <filesystem>

#include "app/SaveProgress.h"
#include "app/SceneStartup.h"
#include "engine/core/EngineComponents.h"
#include "engine/store/SqliteStore.h"
#include "game/core/GameComponents.h"
#include "game/core/GamePreferences.h"

namespace app {

GameSession::~GameSession() {
  // The scene goes first: its components may still write the save while they are destroyed.
  engine.reset();
  if (store) store->flush();
  prefs.reset();
}


int OpenSession(const Options& opts, uint64_t seed, const SessionDevices& dev, GameSession& s, std::string& error) {
  eng::RegisterEngineComponents(s.types);
  RegisterGameComponents(s.types);
  const bool demo = opts.scene == "demo";
  s.sceneFile = demo ? "" : (opts.scene.empty() ? DefaultSceneFile() : opts.scene);
  // Bad scene data is found before the save is opened or touched.
  s.engine = std::make_unique<eng::Engine>(seed);
  StagedScene staged;
  if (const int rc = staged.stage(opts, s.sceneFile, *s.engine, s.types, error)) return rc;

  s.dataDir = !opts.dataDir.empty() ? opts.dataDir : dev.defaultDataDir;
  if (s.dataDir.empty()) {
    s.dataDir = DefaultDataDir(&error);
    if (s.dataDir.empty()) {
      error = "store: " + error + "\n";
      return 1;
    }
    if (const std::string said = AdoptEarlierSave(s.dataDir); !said.empty()) std::fprintf(stderr, "%s\n", said.c_str());
  }
  // Taken before anything else is read or written in the folder; a second instance stops here.
  eng::SqliteStoreOptions storeOptions;
  storeOptions.progress = SaveProgress;
  auto opened = eng::SqliteStore::open(s.dataDir, std::move(storeOptions));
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
  // The game's own pages (the privacy policy) ship in the data folder, beside scenes/.
  std::string pages;
  if (!demo) {
    std::error_code ec;
    const auto abs = std::filesystem::absolute(s.sceneFile, ec);
    if (!ec) pages = abs.parent_path().parent_path().string();
  }
  s.browser = std::make_unique<eng::LocalBrowser>(
      dev.openUrl ? dev.openUrl
                  : [](const std::string& url) {
                      std::fprintf(stderr, "browser: no browser here; would open %s\n", url.c_str());
                      return false;
                    },
      eng::LogSink{}, pages);
  s.haptics = TeeHaptics(dev.haptics);
  s.audio = TeeAudio(dev.audio);
  s.haptics.log.enabled = s.audio.log.enabled = s.logPlays;

  s.prefs.emplace(*s.store);
  eng::Engine& e = *s.engine;
  e.store = s.store.get();
  e.haptics = &s.haptics;
  e.analytics = s.analytics.get();
  e.social = &s.social;
  e.browser = s.browser.get();
  e.audio.setBackend(&s.audio);
  // The canvas matches the reference width, so the screen is 540 points wide at every shape.
  e.ui.setScreenSize({540.f, 540.f * static_cast<float>(opts.height) / static_cast<float>(opts.width)});
  staged.wake();
  return 0;
}

}  // namespace app
