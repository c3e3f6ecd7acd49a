#pragma once
// The mixer every source plays through: named parameters in decibels ("MasterVol" is the master
// level). -80 dB is silence, 0 dB full level; values are kept within -80..+20.
//
// The mixer is also where plays meet the back end: the audio system attaches its back end to
// every mixer in play, and a mixer holds the plays and stops it gets before that, in order, until
// it is attached.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioSource;
class AudioClip;

struct MixerParameter {
  std::string name;
  float value = 0.f;  // dB
  void fields(Fields& f);
};

class AudioMixer : public Behaviour<AudioMixer> {
 public:
  static constexpr const char* TypeName = "AudioMixer";
  static constexpr const char* MasterVol = "MasterVol";
  static constexpr float SilenceDb = -80.f;
  static constexpr float MaxDb = 20.f;

  std::vector<MixerParameter> parameters{{MasterVol, 0.f}};

  // Sets (or adds) the parameter, clamped to -80..+20 dB.
  void SetFloat(const std::string& name, float dB);
  // False (value untouched) when the mixer has no such parameter.
  bool GetFloat(const std::string& name, float& dB) const;
  float masterDb() const;
  float masterGain() const { return DbToGain(masterDb()); }
  void SetMasterVol(float dB) { SetFloat(MasterVol, dB); }

  // Linear amplitude gain of a level in dB: 0 at -80 dB or below, 1 at 0 dB.
  static float DbToGain(float dB);
  // The level of a linear gain: -80 dB for 0 or less.
  static float GainToDb(float gain);

  AudioBackend* backend() const { return backend_; }
  // Attaches b and hands it what this mixer held.
  void attach(AudioBackend* b);
  // From AudioSource: delivered now when attached, else held.
  void post(const PlayEvent& e, const Ref<AudioSource>& source);
  void postStop(const AudioSource& source);
  size_t heldCount() const { return held_.size(); }

  AudioMixer() = default;
  AudioMixer(const AudioMixer& o) : Behaviour(o), parameters(o.parameters) {}  // a copy is detached
  void fields(Fields& f) override;
  void methods(Methods& m) override;

 private:
  struct Held {
    bool stop;
    PlayEvent event;
    Ref<AudioSource> source;
    Ref<AudioClip> clip;
  };
  static constexpr size_t kMaxHeld = 256;
  AudioBackend* backend_ = nullptr;
  std::vector<Held> held_;
};

}  // namespace eng
