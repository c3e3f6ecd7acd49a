#pragma once
// The audio model's frame work. Plain class; the engine owns one and calls update() once a frame
// after LateUpdate (and attachMixers() right after a scene load, so plays made while the scene
// starts reach the back end in the same frame).
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace eng {

class Scene;

class AudioSystem {
 public:
  explicit AudioSystem(Scene& scene, AudioBackend* backend = nullptr) : scene_(scene), backend_(backend) {}

  // Not owned; must outlive the scene's mixers or be replaced before it goes.
  void setBackend(AudioBackend* b);
  AudioBackend* backend() const { return backend_; }

  // Attaches the back end to every active mixer and to each active source's mixer.
  void attachMixers();
  // attachMixers(), then advances every playing source by realDt seconds.
  void update(float realDt);

 private:
  Scene& scene_;
  AudioBackend* backend_;
  std::vector<AudioMixer*> mixers_;
  std::vector<AudioSource*> sources_;
};

}  // namespace eng
