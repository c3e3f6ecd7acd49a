/*
 * Keeps the scene's mixers joined to the current back end and steps the sources that play.
 * update() compares the versions of the two registry lists with the ones last seen, so a frame
 * without changes skips the full walks and touches just playing_. A source's listed_ flag and its
 * place in playing_ must change together; started(), gatherSources() and update() all keep that
 * pairing.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/scene/Scene.h"

namespace eng {

AudioSystem::AudioSystem(Scene& scene, AudioBackend* backend)
    : backend_(backend),
      mixers_(scene.registry().track<AudioMixer>()),
      sources_(scene.registry().track<AudioSource>()) {}

AudioSystem::~AudioSystem() {
  // A source still alive must not point to a destroyed system; playing_ is walked too because it
  // may hold sources that have left sources_.
  sources_.forEach([&](Component* c) { static_cast<AudioSource*>(c)->system_ = nullptr; });
  for (const Ref<AudioSource>& s : playing_)
    if (AudioSource* p = s.get()) p->system_ = nullptr;
}

void AudioSystem::setBackend(AudioBackend* b) {
  backend_ = b;
  attachMixers();
}

void AudioSystem::attachMixers() {
  // Both marks are set before the walk, so a play held or a mixer added while attaching is seen by
  // the next update().
  attachDue_ = false;
  seenMixers_ = mixers_.version();
  mixers_.forEach([&](Component* c) {
    auto* m = static_cast<AudioMixer*>(c);
    if (m->alive() && m->backend() != backend_) m->attach(backend_);
  });
  // A source may play through a mixer kept on a template.
  sources_.forEach([&](Component* c) {
    auto* s = static_cast<AudioSource*>(c);
    if (!s->alive()) return;
    if (AudioMixer* m = s->output.get(); m && m->backend() != backend_) m->attach(backend_);
  });
}

void AudioSystem::started(AudioSource& s) {
  if (s.listed_) return;
  s.listed_ = true;
  playing_.push_back(s.ref<AudioSource>());
}

void AudioSystem::gatherSources() {
  seenSources_ = sources_.version();
  for (const Ref<AudioSource>& s : playing_)
    if (AudioSource* p = s.get()) p->listed_ = false;
  playing_.clear();
  sources_.forEach([&](Component* c) {
    auto* s = static_cast<AudioSource*>(c);
    s->system_ = this;
    s->listed_ = false;  // a copy of a listed source is not listed itself
    if (s->isPlaying()) started(*s);
  });
}

void AudioSystem::update(float realDt) {
  const bool sourcesChanged = sources_.version() != seenSources_;
  if (attachDue_ || sourcesChanged || mixers_.version() != seenMixers_) attachMixers();
  if (sourcesChanged) gatherSources();
  for (size_t i = 0; i < playing_.size();) {
    AudioSource* s = playing_[i].get();
    if (!s || !s->isPlaying()) {
      if (s) s->listed_ = false;
      // Swaps in the last entry and keeps i: [A, B, C] with A stopped becomes [C, B], and C is
      // tested next.
      playing_[i] = std::move(playing_.back());
      playing_.pop_back();
      continue;
    }
    if (s->isActiveAndEnabled()) s->advance(realDt);
    ++i;
  }
}

}  // namespace eng
