#pragma once
// The audio model's frame work. Plain class; the engine owns one and calls update() once a frame
// after LateUpdate (and attachMixers() right after a scene load, so plays made while the scene
// starts reach the back end in the same frame).

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentList.h"

namespace eng {

class Scene;

class AudioSystem {
 public:
  explicit AudioSystem(Scene& scene, AudioBackend* backend = nullptr);

  // Not owned; must outlive the scene's mixers or be replaced before it goes.
  void setBackend(AudioBackend* b);
  AudioBackend* backend() const { return backend_; }

  // Attaches the back end to every enabled mixer and to each enabled source's mixer.
  void attachMixers();
  // attachMixers(), then advances every playing source by realDt seconds.
  void update(float realDt);

 private:
  AudioBackend* backend_;
  // The scene's enabled mixers and sources (the registry's sets), in scene order.
  const ComponentList& mixers_;
  const ComponentList& sources_;
};

}  // namespace eng
