/*
 * Turns a recipe into mono samples in one pass. Each sample works out its frequency, reads the
 * oscillators at their current phases, shapes the result with the envelope, and only then advances
 * the phases, so the first sample is at phase 0. Phase is accumulated rather than computed from
 * time, which keeps the wave continuous while the frequency sweeps or steps. AudioClip keeps the
 * last result beside the recipe and rate that made it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/GameObject.h"

namespace eng {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// xorshift32 with a fixed seed: the same noise on every run.
struct Noise {
  // Xorshift needs a nonzero state: from 0 it would return 0 for ever.
  uint32_t s = 0x9e3779b9u;
  float next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483647.5f - 1.f;
  }
};

float oscillate(Wave w, double phase, float held) {
  switch (w) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Square: return phase < 0.5 ? 1.f : -1.f;
    case Wave::Triangle: return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
    case Wave::Noise: return held;
  }
  return 0.f;
}

// Advances a phase by dp cycles; true when it crossed a half cycle (noise takes a new value).
bool advance(double& phase, double dp) {
  // Half cycles are compared before the phase wraps: 0.9 + 0.2 = 1.1 goes from half cycle 1 to 2
  // and counts, whereas the wrapped 0.1 would be read as half cycle 0.
  const double before = std::floor(phase * 2.0);
  phase += dp;
  const bool crossed = std::floor(phase * 2.0) != before;
  phase -= std::floor(phase);
  return crossed;
}

}  // namespace

void Synthesize(const SynthRecipe& r, int sampleRate, std::vector<float>& out) {
  out.clear();
  if (sampleRate <= 0) return;
  const float length = std::clamp(r.length, 0.f, AudioClip::MaxLength);
  const size_t n = static_cast<size_t>(std::lround(static_cast<double>(length) * sampleRate));
  out.resize(n);
  const double sr = sampleRate;
  const float noiseMix = std::clamp(r.noiseMix, 0.f, 1.f);
  const float mix2 = std::clamp(r.secondToneMix, 0.f, 1.f);
  const float volume = std::clamp(r.volume, 0.f, 1.f);
  const float sustain = std::clamp(r.sustain, 0.f, 1.f);
  // The exponential sweep divides by the start and raises a ratio to a power, so both ends must be
  // positive. From 440 to 880 Hz it passes about 622 Hz halfway, where a linear sweep passes 660.
  const bool expSweep = r.startFrequency > 0 && r.endFrequency > 0;
  // The release ends on the last sample, so a clip never stops with a click.
  const double end = n > 0 ? static_cast<double>(n - 1) / sr : 0.0;
  // One generator feeds both held values and the mixed-in noise, so adding, dropping or reordering
  // a draw changes all the noise after it.
  Noise noise;
  double phase1 = 0, phase2 = 0;
  float held1 = noise.next(), held2 = noise.next();
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / sr;
    const double u = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    double f = expSweep ? r.startFrequency * std::pow(static_cast<double>(r.endFrequency) / r.startFrequency, u)
                        : r.startFrequency + (r.endFrequency - r.startFrequency) * u;
    if (!r.arpeggio.empty() && r.arpeggioStep > 0) {
      // The last step holds once the list runs out. With offsets 0, 4, 7 and 0.08 s steps, t = 0.2
      // gives k = 2, and t = 0.5 gives 6, cut to 2.
      const size_t k = std::min(r.arpeggio.size() - 1, static_cast<size_t>(t / r.arpeggioStep));
      f *= std::pow(2.0, r.arpeggio[k] / 12.0);
    }
    f = std::clamp(f, 0.0, sr * 0.5);

    float s = oscillate(r.wave, phase1, held1);
    if (r.secondToneRatio > 0) s = (1.f - mix2) * s + mix2 * oscillate(r.wave, phase2, held2);
    if (noiseMix > 0) s = (1.f - noiseMix) * s + noiseMix * noise.next();

    // With attack 0.005, decay 0.05 and sustain 0.8, t = 0.03 is halfway through the decay: 1 -
    // 0.2 * 0.5 = 0.9.
    float level = sustain;
    if (r.attack > 0 && t < r.attack)
      level = static_cast<float>(t / r.attack);
    else if (r.decay > 0 && t < std::max(r.attack, 0.f) + r.decay)
      level = 1.f - (1.f - sustain) * static_cast<float>((t - std::max(r.attack, 0.f)) / r.decay);
    // The release scales whatever level the envelope has reached, so it may overlap the attack or
    // decay; one longer than the clip starts below 1.
    const float rel = r.release > 0 ? std::clamp(static_cast<float>((end - t) / r.release), 0.f, 1.f) : 1.f;
    out[i] = std::clamp(s * level * rel * volume, -1.f, 1.f);

    if (advance(phase1, f / sr)) held1 = noise.next();
    if (r.secondToneRatio > 0 && advance(phase2, f * r.secondToneRatio / sr)) held2 = noise.next();
  }
}

float AudioClip::length() const { return std::clamp(recipe.length, 0.f, MaxLength); }

const std::vector<float>& AudioClip::synthesize(int sampleRate) const {
  // The recipe is public and can be edited in place, so it is compared whole on each call. A
  // rebuild overwrites the vector that earlier callers hold by reference.
  if (sampleRate != cacheRate_ || !(recipe == cacheRecipe_)) {
    Synthesize(recipe, sampleRate, cache_);
    cacheRate_ = sampleRate;
    cacheRecipe_ = recipe;
  }
  return cache_;
}

std::string AudioClip::displayName() const { return alive() ? gameObject().name : std::string(); }

void AudioClip::fields(Fields& f) {
  SynthRecipe& r = recipe;
  f("wave", r.wave, {.min = 0, .max = static_cast<int>(Wave::Noise)});
  f("startFrequency", r.startFrequency, {.min = 0, .max = 20000});
  f("endFrequency", r.endFrequency, {.min = 0, .max = 20000});
  f("noiseMix", r.noiseMix, {.min = 0, .max = 1});
  f("attack", r.attack, {.min = 0, .max = MaxLength});
  f("decay", r.decay, {.min = 0, .max = MaxLength});
  f("sustain", r.sustain, {.min = 0, .max = 1});
  f("release", r.release, {.min = 0, .max = MaxLength});
  f("length", r.length, {.min = 0, .max = MaxLength});
  f("volume", r.volume, {.min = 0, .max = 1});
  f("secondToneRatio", r.secondToneRatio, {.min = 0, .max = 16});
  f("secondToneMix", r.secondToneMix, {.min = 0, .max = 1});
  f("arpeggio", r.arpeggio);
  f("arpeggioStep", r.arpeggioStep, {.min = 0, .max = MaxLength});
}

}  // namespace eng
