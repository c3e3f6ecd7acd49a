#pragma once
// The sound output: an SDL audio device pulling from an AudioMixer on its own thread. Calls
// from the main thread take the device lock for a moment. Without a device every call is a
// silent no-op and one line says so.
#include <vector>

#include "platform/sdl/AudioMixer.h"

namespace plat {

struct AudioConfig {
  int sampleRate = 48000;  // 44100 is taken when the device insists
  int bufferFrames = 512;
  int maxVoices = 32;
};

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool open(const AudioConfig& config = {});
  void close();
  bool isOpen() const { return device_ != 0; }
  int sampleRate() const { return mixer_.outputRate(); }

  ClipId addClip(std::vector<float> monoSamples, int sampleRate);
  void removeClip(ClipId clip);
  int clipCount() const;
  VoiceId play(ClipId clip, float gain = 1.0f, float pitch = 1.0f, bool loop = false);
  void stop(VoiceId voice);
  void stopAll();
  bool playing(VoiceId voice) const;
  void setVoice(VoiceId voice, float gain, float pitch);
  void setMasterGain(float gain);
  // Stops and resumes the output while the game is paused.
  void setPaused(bool paused);

 private:
  static void callback(void* self, unsigned char* stream, int bytes);
  void lock() const;
  void unlock() const;

  unsigned device_ = 0;
  int channels_ = 2;
  bool subsystem_ = false;
  AudioMixer mixer_;
};

}  // namespace plat
