/*
 * Stores levels by name and routes each play or stop one of two ways: straight to the attached
 * back end, or into a queue that attach later replays in order. Queued entries keep Refs beside
 * the event, because its raw pointers may outlive what they point to.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/math/PortableMath.h"

namespace eng {

void MixerParameter::fields(Fields& f) {
  f("name", name, {.required = true});
  f("value", value, {.min = AudioMixer::SilenceDb, .max = AudioMixer::MaxDb});
}

void AudioMixer::SetFloat(const std::string& name, float dB) {
  // Clamping would let NaN through, so it is turned into silence first.
  const float v = std::isnan(dB) ? SilenceDb : std::clamp(dB, SilenceDb, MaxDb);
  for (auto& p : parameters)
    if (p.name == name) {
      p.value = v;
      return;
    }
  parameters.push_back({name, v});
}

bool AudioMixer::GetFloat(const std::string& name, float& dB) const {
  for (const auto& p : parameters)
    if (p.name == name) {
      dB = p.value;
      return true;
    }
  return false;
}

float AudioMixer::masterDb() const {
  float v = 0.f;
  GetFloat(MasterVol, v);
  return v;
}

float AudioMixer::DbToGain(float dB) {
  // Written as a negated test so that NaN also gives 0. Above the floor, 20 dB is a factor of ten:
  // -20 dB gives 0.1.
  if (!(dB > SilenceDb)) return 0.f;
  return pmath::pow(10.f, std::min(dB, MaxDb) / 20.f);
}

float AudioMixer::GainToDb(float gain) {
  if (!(gain > 0.f)) return SilenceDb;
  return std::clamp(20.f * pmath::log10(gain), SilenceDb, MaxDb);
}

void AudioMixer::attach(AudioBackend* b) {
  backend_ = b;
  if (!b || held_.empty()) return;
  // The queue is emptied before delivery, so a back end that causes another post cannot disturb
  // this loop.
  std::vector<Held> held;
  held.swap(held_);
  for (Held& h : held) {
    if (h.stop) {
      if (AudioSource* s = h.source.get()) b->onStop(*s);
      continue;
    }
    // Looked up again now: a source or clip destroyed while waiting arrives as null, but its play
    // is still delivered. A stop whose source is gone is dropped.
    h.event.source = h.source.get();
    h.event.clip = h.clip.get();
    b->onPlay(h.event);
  }
}

void AudioMixer::post(const PlayEvent& e, const Ref<AudioSource>& source) {
  if (backend_) {
    backend_->onPlay(e);
    return;
  }
  // Plays and stops share this limit.
  if (held_.size() >= kMaxHeld) return;  // nobody is listening; keep the oldest
  Ref<AudioClip> clip;
  if (e.clip) clip = const_cast<AudioClip*>(e.clip)->ref<AudioClip>();
  held_.push_back({false, e, source, clip});
}

void AudioMixer::postStop(const AudioSource& source) {
  if (backend_) {
    backend_->onStop(source);
    return;
  }
  if (held_.size() >= kMaxHeld) return;
  held_.push_back({true, PlayEvent{}, const_cast<AudioSource&>(source).ref<AudioSource>(), {}});
}

void AudioMixer::fields(Fields& f) { f("parameters", parameters); }

void AudioMixer::methods(Methods& m) { m("SetMasterVol", &AudioMixer::SetMasterVol); }

}  // namespace eng
