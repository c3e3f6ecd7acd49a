#pragma once
// A sound made from a recipe by a small synthesiser, so the game ships no sound files. Clips are
// asset components on template objects ("#ClipJump"). synthesize() is deterministic: its noise
// comes from a fixed-seed generator of its own, never from the game's random source.
//
// Per sample at time t of `length` seconds:
//   frequency  startFrequency -> endFrequency over the length (exponential sweep when both are
//              positive, else linear), times 2^(arpeggio[k] / 12) in step k = t / arpeggioStep
//   tone       the wave at that frequency; with secondToneRatio > 0, mixed with the same wave at
//              frequency x secondToneRatio by secondToneMix; then white noise mixed by noiseMix
//   envelope   attack (0 -> 1), decay (1 -> sustain), sustain, and a release ramp to 0 over the
//              last `release` seconds
//   sample     tone x envelope x volume, within -1..1
// The noise wave holds a new random value every half cycle, so its frequency sets its colour.
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct SynthRecipe {
  Wave wave = Wave::Sine;
  float startFrequency = 440.f;  // Hz
  float endFrequency = 440.f;
  float noiseMix = 0.f;  // 0..1
  float attack = 0.005f;  // seconds
  float decay = 0.05f;
  float sustain = 0.8f;  // level 0..1
  float release = 0.05f;
  float length = 0.25f;  // seconds
  float volume = 0.8f;   // 0..1
  float secondToneRatio = 0.f;  // 0: no second tone
  float secondToneMix = 0.5f;
  std::vector<float> arpeggio;  // semitone offsets, one per step
  float arpeggioStep = 0.08f;   // seconds per step

  bool operator==(const SynthRecipe&) const = default;
};

class AudioClip : public Behaviour<AudioClip> {
 public:
  static constexpr const char* TypeName = "AudioClip";
  static constexpr float MaxLength = 10.f;

  SynthRecipe recipe;

  float length() const;  // seconds
  // Mono samples at sampleRate (Hz); cached until the recipe or the rate changes.
  const std::vector<float>& synthesize(int sampleRate) const;
  std::string displayName() const;

  void fields(Fields& f) override;

 private:
  mutable std::vector<float> cache_;
  mutable int cacheRate_ = 0;
  mutable SynthRecipe cacheRecipe_;
};

// The synthesiser itself.
void Synthesize(const SynthRecipe& r, int sampleRate, std::vector<float>& out);

}  // namespace eng
