#pragma once
// One run of the game: the engine with its save, services and scene data, shared by the desktop
// game and the headless runner. The platform adds its devices on top.
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/Paths.h"
#include "app/PlayLog.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/services/Analytics.h"
#include "engine/services/Browser.h"
#include "engine/services/Haptics.h"
#include "engine/services/SocialSdk.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GamePreferences.h"

namespace app {

// Plays haptics on a device (if any) and logs them for the state snapshot.
class TeeHaptics final : public eng::Haptics {
 public:
  explicit TeeHaptics(eng::Haptics* device = nullptr) : device_(device) {}
  void play(eng::HapticKind k) override {
    log.add(eng::hapticKindName(k), k);
    if (device_) device_->play(k);
  }
  PlayLog<eng::HapticKind> log;

 private:
  eng::Haptics* device_;
};

// Forwards plays to the device back end (if any) and logs them for the snapshot.
class TeeAudio final : public eng::AudioBackend {
 public:
  struct Play {
    std::string name;
    float pitch;
    int frame;
  };
  explicit TeeAudio(eng::AudioBackend* device = nullptr) : device_(device) {}
  void onPlay(const eng::PlayEvent& e) override {
    log.add(e.sourceName, {e.sourceName, e.pitch, e.frame});
    if (device_) device_->onPlay(e);
  }
  void onStop(const eng::AudioSource& s) override {
    if (device_) device_->onStop(s);
  }
  PlayLog<Play> log;

 private:
  eng::AudioBackend* device_;
};

struct GameSession {
  std::string sceneFile;  // empty for the built-in demo
  std::string dataDir;
  std::unique_ptr<eng::KeyValueStore> store;
  // The game's wrappers reach the save while this lives; it ends before the store does.
  std::optional<GamePreferences::Scope> prefs;
  std::unique_ptr<eng::Analytics> analytics;
  std::unique_ptr<eng::Browser> browser;
  eng::LocalSocialSdk social;
  // Whether the sounds and haptics are logged (bounded) for a state snapshot.
  bool logPlays = true;
  TeeHaptics haptics;
  TeeAudio audio;
  eng::ComponentRegistry types;
  std::unique_ptr<eng::Engine> engine;

  ~GameSession();
};

struct SessionDevices {
  eng::Haptics* haptics = nullptr;
  eng::AudioBackend* audio = nullptr;
  std::function<bool(const std::string&)> openUrl;  // the platform's browser
  std::string defaultDataDir;                       // the platform's pref path
};

// Checks the scene data, opens the save and the services and loads the scene. On failure, error
// holds the lines to print and the result is the exit status (2 for bad arguments or scene data).
int OpenSession(const Options& opts, uint64_t seed, const SessionDevices& dev, GameSession& s, std::string& error);

}  // namespace app
