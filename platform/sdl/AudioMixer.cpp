/*
 * Keeps clips in a list indexed by ClipId and plays them through a fixed set of voices, each with
 * a clip index and a fractional read position. play() claims a voice, and mix() advances the busy
 * ones and frees those that run out. There is no locking here, so other calls must not overlap
 * with mix().
 */
#include "platform/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace plat {

float decibelsToGain(float db) {
  // The negated test also turns NaN into silence; -20 dB gives 0.1.
  if (!(db > -80.0f)) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

AudioMixer::AudioMixer(int outputRate, int maxVoices)
    : outputRate_(outputRate > 0 ? outputRate : 48000), voices_(size_t(std::max(1, maxVoices))) {}

void AudioMixer::setOutputRate(int rate) {
  if (rate > 0) outputRate_ = rate;
}

ClipId AudioMixer::addClip(std::vector<float> samples, int sampleRate) {
  // Empty samples mark a free slot, so an empty clip cannot be stored.
  if (samples.empty() || sampleRate <= 0) return -1;
  // A freed slot first: the list stays as long as the most clips held at once.
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].samples.empty()) {
      clips_[i] = {std::move(samples), sampleRate};
      return ClipId(i);
    }
  clips_.push_back({std::move(samples), sampleRate});
  return ClipId(clips_.size() - 1);
}

void AudioMixer::removeClip(ClipId clip) {
  if (clip < 0 || size_t(clip) >= clips_.size()) return;
  // Voices on this clip are cleared because mix() would otherwise read on from the emptied slot,
  // or from whatever clip takes it next.
  for (Voice& v : voices_)
    if (v.id != 0 && v.clip == clip) v = Voice{};
  clips_[size_t(clip)] = Clip{};
}

int AudioMixer::clipCount() const {
  return static_cast<int>(std::count_if(clips_.begin(), clips_.end(), [](const Clip& c) { return !c.samples.empty(); }));
}

AudioMixer::Voice* AudioMixer::find(VoiceId id) {
  // Free voices carry id 0, so looking it up would match one of them.
  if (id == 0) return nullptr;
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId id) const {
  return const_cast<AudioMixer*>(this)->find(id);
}

VoiceId AudioMixer::play(ClipId clip, float gain, float pitch, bool loop) {
  if (clip < 0 || size_t(clip) >= clips_.size()) return 0;
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (v.id == 0) {
      slot = &v;
      break;
    }
  // starts_ grows with each play, so the smallest value marks the oldest voice; ids cannot tell,
  // as they wrap.
  if (!slot)
    slot = &*std::min_element(voices_.begin(), voices_.end(),
                              [](const Voice& a, const Voice& b) { return a.started < b.started; });
  VoiceId id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  *slot = Voice{id, clip, 0.0, std::max(gain, 0.0f),
                std::clamp(pitch, kMinPitch, kMaxPitch), loop, ++starts_};
  return id;
}

void AudioMixer::stop(VoiceId voice) {
  if (Voice* v = find(voice)) *v = Voice{};
}

void AudioMixer::stopAll() {
  for (Voice& v : voices_) v = Voice{};
}

bool AudioMixer::playing(VoiceId voice) const { return find(voice) != nullptr; }

void AudioMixer::setVoice(VoiceId voice, float gain, float pitch) {
  if (Voice* v = find(voice)) {
    v->gain = std::max(gain, 0.0f);
    v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  }
}

int AudioMixer::activeVoices() const {
  return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id; }));
}

void AudioMixer::mix(float* out, int frames, int channels) {
  if (frames <= 0 || channels <= 0) return;
  std::fill(out, out + size_t(frames) * size_t(channels), 0.0f);
  for (Voice& v : voices_) {
    if (v.id == 0) continue;
    const Clip& clip = clips_[size_t(v.clip)];
    const float* s = clip.samples.data();
    const size_t n = clip.samples.size();
    // Clip samples per output frame: a 24000 Hz clip at pitch 2 on a 48000 Hz output steps by 1.
    const double step = double(clip.rate) * double(v.pitch) / double(outputRate_);
    const float gain = v.gain * master_;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= double(n)) {
        if (!v.loop) {
          v = Voice{};
          break;
        }
        // Keeps the overshoot so the loop stays in time: with 100 samples, 100.5 becomes 0.5.
        v.position = std::fmod(v.position, double(n));
      }
      const size_t i = size_t(v.position);
      const float frac = float(v.position - double(i));
      // The last sample blends into the first when looping, else into silence. At position 2.25,
      // between 0.4 and 0.8, the result is 0.5 before gain.
      const float next = i + 1 < n ? s[i + 1] : (v.loop ? s[0] : 0.0f);
      const float sample = (s[i] + (next - s[i]) * frac) * gain;
      float* o = out + size_t(f) * size_t(channels);
      for (int c = 0; c < channels; ++c) o[c] += sample;
      v.position += step;
    }
  }
  // Clamped only after the voices are summed, so opposite peaks can still cancel.
  for (size_t k = 0, total = size_t(frames) * size_t(channels); k < total; ++k)
    out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

}  // namespace plat
