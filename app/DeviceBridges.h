#pragma once
// Bridges from the engine's audio and haptics back ends to the platform's devices.
#include <map>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/services/Haptics.h"
#include "platform/sdl/AudioDevice.h"
#include "platform/sdl/Haptics.h"

namespace app {

// Plays the engine's sources on the SDL audio device: clips synthesised once, pitch as rate,
// the mixer's "MasterVol" as the master gain.
class DeviceAudio final : public eng::AudioBackend {
 public:
  explicit DeviceAudio(plat::AudioDevice& d) : device_(d) {}
  void onPlay(const eng::PlayEvent& e) override;
  void onStop(const eng::AudioSource& s) override;

 private:
  plat::AudioDevice& device_;
  std::unordered_map<const eng::AudioClip*, plat::ClipId> clips_;
  std::unordered_map<const eng::AudioSource*, plat::VoiceId> voices_;
};

class DeviceHaptics final : public eng::Haptics {
 public:
  explicit DeviceHaptics(plat::Haptics& h) : h_(h) {}
  void play(eng::HapticKind k) override;

 private:
  plat::Haptics& h_;
};

}  // namespace app
