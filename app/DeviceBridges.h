#pragma once
// Bridges from the engine's audio and haptics back ends to the platform's devices.
#include <unordered_map>

#include <cstdint>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/Haptics.h"
#include "platform/sdl/AudioDevice.h"
#include "platform/sdl/Haptics.h"

namespace app {

// Plays the engine's sources on the SDL audio device: clips synthesised once, pitch as rate,
// the mixer's "MasterVol" as the master gain. Clips and voices are known by the generational id
// of the engine's clip and source, never by address (a freed one's address comes back for
// another), and a clip whose object has gone (a scene restart rebuilds its templates) leaves the
// mixer when the next new clip comes.
class DeviceAudio final : public eng::AudioBackend {
 public:
  explicit DeviceAudio(plat::AudioDevice& d) : device_(d) {}
  DeviceAudio(const DeviceAudio&) = delete;
  DeviceAudio& operator=(const DeviceAudio&) = delete;
  void onPlay(const eng::PlayEvent& e) override;
  void onStop(const eng::AudioSource& s) override;

  size_t clipsHeld() const { return clips_.size(); }

 private:
  struct Clip {
    eng::Ref<eng::AudioClip> clip;
    eng::SynthRecipe recipe;  // what was synthesised
    int rate = 0;
    plat::ClipId id = -1;
  };
  struct Voice {
    eng::Ref<eng::AudioSource> source;
    plat::VoiceId id = 0;
  };
  void dropGoneClips(const eng::SlotTable* current);
  void dropGoneVoices(const eng::SlotTable* current);

  plat::AudioDevice& device_;
  std::unordered_map<uint64_t, Clip> clips_;
  std::unordered_map<uint64_t, Voice> voices_;
};

class DeviceHaptics final : public eng::Haptics {
 public:
  explicit DeviceHaptics(plat::Haptics& h) : h_(h) {}
  void play(eng::HapticKind k) override;

 private:
  plat::Haptics& h_;
};

}  // namespace app
