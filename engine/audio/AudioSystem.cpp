#include "engine/audio/AudioSystem.h"

#include "engine/scene/Scene.h"

namespace eng {

AudioSystem::AudioSystem(Scene& scene, AudioBackend* backend)
    : backend_(backend),
      mixers_(scene.registry().track<AudioMixer>()),
      sources_(scene.registry().track<AudioSource>()) {}

void AudioSystem::setBackend(AudioBackend* b) {
  backend_ = b;
  attachMixers();
}

void AudioSystem::attachMixers() {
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

void AudioSystem::update(float realDt) {
  attachMixers();
  sources_.forEach([&](Component* c) {
    auto* s = static_cast<AudioSource*>(c);
    if (s->isActiveAndEnabled()) s->advance(realDt);
  });
}

}  // namespace eng
