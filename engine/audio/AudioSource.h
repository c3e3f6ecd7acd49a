#pragma once
// A sound in the scene: a clip played at a pitch and volume through a mixer. Play() starts the
// clip from the beginning, also while it is playing. The play position is advanced by the audio
// system once a frame in real (unscaled) time: a clip lasts length / pitch seconds, from the
// frame after the Play on. A looping source plays until Stop(). Switching the object off stops it.
//
// Plays go to the back end through the mixer: `output`, else the scene's first active mixer.
// The source also keeps its own count and its last play for readers that poll.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioSystem;

class AudioSource : public Behaviour<AudioSource> {
 public:
  static constexpr const char* TypeName = "AudioSource";

  Ref<AudioClip> clip;
  Ref<AudioMixer> output;
  float volume = 1.f;  // linear 0..1
  float pitch = 1.f;   // playback rate; its size is used, 0 holds the sound still
  bool loop = false;
  bool playOnAwake = false;  // plays whenever the object becomes active

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return position_; }  // seconds into the clip
  int playCount() const { return playCount_; }
  // The latest Play (source and clip pointers are not kept); frame -1 before the first.
  const PlayEvent& lastPlay() const { return last_; }
  AudioMixer* mixer() const;

  // One frame of realDt seconds of playback (the audio system calls it).
  void advance(float realDt);

  void OnEnable() override;
  void OnDisable() override;
  void fields(Fields& f) override;
  void methods(Methods& m) override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;  // the system stepping it, once that has seen it
  bool listed_ = false;            // among that system's playing sources
  bool playing_ = false;
  float position_ = 0.f;
  int playCount_ = 0;
  int playFrame_ = -1;
  PlayEvent last_{nullptr, {}, nullptr, 1.f, 1.f, false, 0.f, -1};
};

}  // namespace eng
