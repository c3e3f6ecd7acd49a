/*
 * Carries the engine's play and stop events to the sound device and its haptic kinds to the
 * haptics device. A play finds or synthesises the clip's samples, cuts off the same source's
 * earlier voice, then starts a new one and remembers it for a later stop. Both tables are keyed by
 * object id, and since ids from two engines can be equal, an entry is trusted only when its slot
 * table matches too.
 */
#include "app/DeviceBridges.h"

#include <iterator>

#include "engine/audio/AudioClip.h"
#include "platform/sdl/AudioMixer.h"

namespace app {

namespace {

// Index in the high half, generation in the low: index 3, generation 2 gives 0x300000002. The cast
// comes before the shift, which would not fit in 32 bits.
uint64_t key(eng::ObjectId id) { return (uint64_t(id.index) << 32) | id.gen; }

}  // namespace

// Entries of another engine's table are dropped without being asked (that table may be gone).
void DeviceAudio::dropGoneClips(const eng::SlotTable* current) {
  for (auto it = clips_.begin(); it != clips_.end();) {
    if (it->second.clip.slots() == current && it->second.clip) {
      ++it;
      continue;
    }
    // The device's copy goes first, as its id is lost with the entry.
    device_.removeClip(it->second.id);
    it = clips_.erase(it);
  }
}

// Only forgets the entries; unlike dropGoneClips it sends nothing to the device.
void DeviceAudio::dropGoneVoices(const eng::SlotTable* current) {
  for (auto it = voices_.begin(); it != voices_.end();)
    it = it->second.source.slots() == current && it->second.source ? std::next(it) : voices_.erase(it);
}

void DeviceAudio::onPlay(const eng::PlayEvent& e) {
  if (!device_.isOpen() || !e.clip) return;
  const eng::Ref<eng::AudioClip> clip = const_cast<eng::AudioClip*>(e.clip)->ref<eng::AudioClip>();
  const int rate = device_.sampleRate();
  // A held clip is used again only if its slot table, recipe and rate all still match; a device
  // reopened at another rate, say 48000 after 44100, has it synthesised anew.
  auto it = clips_.find(key(clip.id()));
  if (it != clips_.end() &&
      (it->second.clip.slots() != clip.slots() || !(it->second.recipe == e.clip->recipe) || it->second.rate != rate)) {
    device_.removeClip(it->second.id);
    clips_.erase(it);
    it = clips_.end();
  }
  if (it == clips_.end()) {
    // Swept only when a clip must be added, so repeated plays of a held clip cost one lookup.
    dropGoneClips(clip.slots());
    Clip c{clip, e.clip->recipe, rate, device_.addClip(e.clip->synthesize(rate), rate)};
    it = clips_.emplace(key(clip.id()), std::move(c)).first;
  }
  eng::Ref<eng::AudioSource> source;
  if (e.source) {
    source = const_cast<eng::AudioSource*>(e.source)->ref<eng::AudioSource>();
    // Playing a source again starts it from the beginning.
    if (auto v = voices_.find(key(source.id())); v != voices_.end()) {
      // A voice from another engine's table merely has the same key, so it is forgotten without a
      // stop.
      if (v->second.source.slots() == source.slots()) device_.stop(v->second.id);
      voices_.erase(v);
    }
  }
  device_.setMasterGain(plat::decibelsToGain(e.masterDb));
  const plat::VoiceId v = device_.play(it->second.id, e.volume, e.pitch, e.loop);
  // A play without a source is not recorded, so onStop cannot reach it.
  if (e.source) {
    // 64 is when sweeping begins, not a cap: voices whose sources still exist are kept and the
    // table may grow past it.
    if (voices_.size() >= 64) dropGoneVoices(source.slots());
    voices_[key(source.id())] = Voice{source, v};
  }
}

void DeviceAudio::onStop(const eng::AudioSource& s) {
  const eng::Ref<eng::AudioSource> source = const_cast<eng::AudioSource&>(s).ref<eng::AudioSource>();
  if (auto v = voices_.find(key(source.id())); v != voices_.end() && v->second.source.slots() == source.slots()) {
    device_.stop(v->second.id);
    voices_.erase(v);
  }
}

void DeviceHaptics::play(eng::HapticKind k) {
  switch (k) {
    case eng::HapticKind::MediumImpact: h_.play(plat::HapticKind::Medium); break;
    case eng::HapticKind::HeavyImpact: h_.play(plat::HapticKind::Heavy); break;
    case eng::HapticKind::Failure: h_.play(plat::HapticKind::Failure); break;
  }
}

}  // namespace app
