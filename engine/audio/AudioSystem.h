#pragma once
// The audio model's frame work. Plain class; the engine owns one and calls update() once a frame
// after LateUpdate (and attachMixers() right after a scene load, so plays made while the scene
// starts reach the back end in the same frame).

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/Ref.h"
#include <vector>

namespace eng {

class Scene;

class AudioSystem {
 public:
  explicit AudioSystem(Scene& scene, AudioBackend* backend = nullptr);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Not owned; must outlive the scene's mixers or be replaced before it goes.
  void setBackend(AudioBackend* b);
  AudioBackend* backend() const { return backend_; }

  // Attaches the back end to every enabled mixer and to each enabled source's mixer.
  void attachMixers();
  // attachMixers() when the sets changed or a play waits in a mixer with no back end, then
  // advances every playing source by realDt seconds.
  void update(float realDt);

  // From AudioSource: it started playing; a play of it is held by a mixer with no back end.
  void started(AudioSource& s);
  void playHeld() { attachDue_ = true; }

 private:
  // Finds the sources again when the set changed: which play, and that they report here.
  void gatherSources();

  AudioBackend* backend_;
  // The scene's enabled mixers and sources (the registry's sets), in scene order.
  const ComponentList& mixers_;
  const ComponentList& sources_;
  uint64_t seenMixers_ = ~uint64_t{0}, seenSources_ = ~uint64_t{0};
  bool attachDue_ = true;
  // The sources that may be playing: each source's advance touches only itself, so only these
  // are stepped, not every source in the scene.
  std::vector<Ref<AudioSource>> playing_;
};

}  // namespace eng
