#pragma once
// Where the audio model's plays go: the device back end of the front end, or the null back end
// that only records them (headless runs, tests, the state dump).
#include <string>
#include <vector>

namespace eng {

class AudioClip;
class AudioSource;

// One start of a source, as the back end hears it.
struct PlayEvent {
  const AudioSource* source = nullptr;  // null when the source was destroyed before delivery
  std::string sourceName;               // the source's object name: the sound's name
  const AudioClip* clip = nullptr;      // null when the source has no clip
  float pitch = 1.f;                    // playback rate (2 = an octave up and half as long)
  float volume = 1.f;                   // the source's linear volume
  bool loop = false;
  float masterDb = 0.f;                 // the mixer's "MasterVol" when Play was called
  int frame = 0;                        // the frame of the Play call
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A source starts its clip from the beginning; a source that was playing starts again.
  virtual void onPlay(const PlayEvent& e) = 0;
  virtual void onStop(const AudioSource& source) = 0;
};

// Records every play and stop, in order.
class NullAudioBackend : public AudioBackend {
 public:
  struct Record {
    std::string source;
    std::string clip;
    float pitch;
    float volume;
    float masterDb;
    int frame;
  };
  std::vector<Record> plays;
  std::vector<std::string> stops;

  void onPlay(const PlayEvent& e) override;
  void onStop(const AudioSource& source) override;
};

}  // namespace eng
