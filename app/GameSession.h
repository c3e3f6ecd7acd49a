#pragma once
// One run of the game: the engine with its save, services and scene data, shared by the desktop
// game and the headless runner. The platform adds its devices on top.
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Paths.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/services/Analytics.h"
#include "engine/services/Browser.h"
#include "engine/services/Haptics.h"
#include "engine/services/SocialSdk.h"
#include "engine/store/KeyValueStore.h"

namespace app {

// Plays haptics on a device (if any) and keeps the list for the state snapshot.
class TeeHaptics final : public eng::Haptics {
 public:
  explicit TeeHaptics(eng::Haptics* device = nullptr) : device_(device) {}
  void play(eng::HapticKind k) override {
    played.push_back(k);
    if (device_) device_->play(k);
  }
  std::vector<eng::HapticKind> played;

 private:
  eng::Haptics* device_;
};

// Forwards plays to the device back end (if any) and records them for the snapshot.
class TeeAudio final : public eng::AudioBackend {
 public:
  explicit TeeAudio(eng::AudioBackend* device = nullptr) : device_(device) {}
  void onPlay(const eng::PlayEvent& e) override {
    record.onPlay(e);
    if (device_) device_->onPlay(e);
  }
  void onStop(const eng::AudioSource& s) override {
    record.onStop(s);
    if (device_) device_->onStop(s);
  }
  eng::NullAudioBackend record;

 private:
  eng::AudioBackend* device_;
};

struct GameSession {
  std::string sceneFile;  // empty for the built-in demo
  std::string dataDir;
  std::unique_ptr<eng::KeyValueStore> store;
  std::unique_ptr<eng::Analytics> analytics;
  std::unique_ptr<eng::Browser> browser;
  eng::LocalSocialSdk social;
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
