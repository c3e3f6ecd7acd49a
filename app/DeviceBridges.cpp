#include "app/DeviceBridges.h"

#include "engine/audio/AudioClip.h"
#include "platform/sdl/AudioMixer.h"

namespace app {

void DeviceAudio::onPlay(const eng::PlayEvent& e) {
  if (!device_.isOpen() || !e.clip) return;
  auto it = clips_.find(e.clip);
  if (it == clips_.end()) {
    const int rate = device_.sampleRate();
    it = clips_.emplace(e.clip, device_.addClip(e.clip->synthesize(rate), rate)).first;
  }
  if (e.source) {
    // Playing a source again starts it from the beginning.
    if (auto v = voices_.find(e.source); v != voices_.end()) device_.stop(v->second);
  }
  device_.setMasterGain(plat::decibelsToGain(e.masterDb));
  const plat::VoiceId v = device_.play(it->second, e.volume, e.pitch, e.loop);
  if (e.source) voices_[e.source] = v;
}

void DeviceAudio::onStop(const eng::AudioSource& s) {
  if (auto v = voices_.find(&s); v != voices_.end()) {
    device_.stop(v->second);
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
