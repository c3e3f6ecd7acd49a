/*
 * Play and Stop change the source's own state first and then tell the mixer, while advance moves
 * the position and ends a clip that has run out. A clip that ends by itself posts no stop.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"

namespace eng {

AudioMixer* AudioSource::mixer() const {
  if (AudioMixer* m = output.get()) return m;
  return alive() ? scene().FindObjectOfType<AudioMixer>() : nullptr;
}

void AudioSource::Play() {
  const AudioClip* c = clip.get();
  AudioMixer* m = mixer();
  position_ = 0.f;
  // Without a clip of some length nothing plays, yet the call is still counted and posted.
  playing_ = c && c->length() > 0.f;
  playFrame_ = alive() ? scene().time().frameCount : 0;
  ++playCount_;
  last_ = PlayEvent{this, alive() ? gameObject().name : std::string(), c, pitch, volume, loop,
                    m ? m->masterDb() : 0.f, playFrame_};
  if (m) m->post(last_, ref<AudioSource>());
  if (system_) {
    if (playing_) system_->started(*this);
    if (m && !m->backend()) system_->playHeld();
  }
  // The pointers are needed only for the post; last_ outlives the call, and the clip may not.
  last_.source = nullptr;
  last_.clip = nullptr;
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  position_ = 0.f;
  if (AudioMixer* m = mixer()) {
    m->postStop(*this);
    if (system_ && !m->backend()) system_->playHeld();
  }
}

void AudioSource::advance(float realDt) {
  if (!playing_ || !alive() || scene().time().frameCount == playFrame_) return;
  const AudioClip* c = clip.get();
  const float len = c ? c->length() : 0.f;
  position_ += std::max(realDt, 0.f) * std::abs(pitch);
  // Caught before the fmod below, which needs a length above 0.
  if (len <= 0.f) {
    playing_ = false;
  } else if (position_ >= len) {
    if (loop) {
      // Keeps the overshoot: 0.27 s into a 0.25 s clip continues at 0.02.
      position_ = std::fmod(position_, len);
    } else {
      playing_ = false;
      position_ = 0.f;
    }
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::fields(Fields& f) {
  f("clip", clip);
  f("output", output);
  f("volume", volume, {.min = 0, .max = 1});
  f("pitch", pitch, {.min = -3, .max = 3});
  f("loop", loop);
  f("playOnAwake", playOnAwake);
}

void AudioSource::methods(Methods& m) {
  m("Play", &AudioSource::Play);
  m("Stop", &AudioSource::Stop);
}

}  // namespace eng
