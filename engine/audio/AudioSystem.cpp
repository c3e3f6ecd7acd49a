#include "engine/audio/AudioSystem.h"

#include "engine/scene/Scene.h"

namespace eng {

void AudioSystem::setBackend(AudioBackend* b) {
  backend_ = b;
  attachMixers();
}

void AudioSystem::attachMixers() {
  mixers_.clear();
  scene_.FindObjectsOfType<AudioMixer>(mixers_);
  for (AudioMixer* m : mixers_)
    if (m->backend() != backend_) m->attach(backend_);
  sources_.clear();
  scene_.FindObjectsOfType<AudioSource>(sources_);
  // A source may play through a mixer kept on a template.
  for (AudioSource* s : sources_)
    if (AudioMixer* m = s->output.get(); m && m->backend() != backend_) m->attach(backend_);
}

void AudioSystem::update(float realDt) {
  attachMixers();
  for (AudioSource* s : sources_)
    if (s->isActiveAndEnabled()) s->advance(realDt);
}

}  // namespace eng
