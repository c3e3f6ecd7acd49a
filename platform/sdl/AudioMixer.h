#pragma once
// A small software mixer of mono clips into interleaved float output. Pitch is the playback
// rate (2 = an octave up and half as long); gains are linear. Nothing here allocates while
// mixing, so mix() is safe on the audio thread.
#include <cstdint>
#include <vector>

namespace plat {

using ClipId = int;       // -1: none
using VoiceId = uint32_t;  // 0: none

// The linear gain of a level in decibels (0 dB = 1; -80 dB and below is silence).
float decibelsToGain(float db);

class AudioMixer {
 public:
  explicit AudioMixer(int outputRate = 48000, int maxVoices = 32);

  void setOutputRate(int rate);
  int outputRate() const { return outputRate_; }

  ClipId addClip(std::vector<float> samples, int sampleRate);
  // Frees a clip's samples and stops its voices; its id may be handed out again.
  void removeClip(ClipId clip);
  int clipCount() const;  // clips held
  // Starts a voice; when every voice is busy the oldest one makes way.
  VoiceId play(ClipId clip, float gain, float pitch, bool loop = false);
  void stop(VoiceId voice);
  void stopAll();
  bool playing(VoiceId voice) const;
  void setVoice(VoiceId voice, float gain, float pitch);
  void setMasterGain(float gain) { master_ = gain < 0.0f ? 0.0f : gain; }
  float masterGain() const { return master_; }
  int activeVoices() const;

  // Adds every voice into out (frames x channels, overwritten), clamped to [-1, 1].
  void mix(float* out, int frames, int channels);

  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 8.0f;

 private:
  struct Clip {
    std::vector<float> samples;
    int rate = 48000;
  };
  struct Voice {
    VoiceId id = 0;  // 0 when free
    ClipId clip = -1;
    double position = 0;  // in clip samples
    float gain = 1, pitch = 1;
    bool loop = false;
    uint64_t started = 0;
  };
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;

  int outputRate_;
  float master_ = 1.0f;
  std::vector<Clip> clips_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  uint64_t starts_ = 0;
};

}  // namespace plat
