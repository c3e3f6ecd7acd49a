/*
 * Opens an SDL output device whose callback pulls mixed samples from the mixer held in the same
 * object. The audio thread enters through callback(), while the public calls reach the mixer
 * between lock() and unlock(), since the mixer does no locking itself. open() must succeed before
 * clips are added: without a device the calls return their empty result and nothing is kept for
 * later.
 */
#include "platform/sdl/AudioDevice.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace plat {
namespace {

// ALSA's library prints its probing errors straight to stderr: a machine without a sound card
// gets a dozen lines of them. While the device opens, stderr goes to a scratch file; what ALSA
// wrote is dropped and every other line passes on. Our own one line follows.
class HoldBackAlsaLines {
 public:
  HoldBackAlsaLines() {
    std::fflush(stderr);
    scratch_ = std::tmpfile();
    saved_ = scratch_ ? ::dup(STDERR_FILENO) : -1;
    // If either descriptor step fails, release() leaves saved_ at -1, so stderr stays as it was
    // and the destructor has nothing to undo.
    if (saved_ < 0 || ::dup2(::fileno(scratch_), STDERR_FILENO) < 0) release();
  }
  ~HoldBackAlsaLines() {
    if (saved_ < 0) return;
    // Flushing before the descriptor is restored puts any buffered text in the scratch file, where
    // it is filtered with the rest.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    // The duplicated descriptor shares its file offset with scratch_, which therefore stands at
    // the end of what was written.
    std::rewind(scratch_);
    char line[2048];
    while (std::fgets(line, sizeof line, scratch_))
      if (std::strncmp(line, "ALSA lib ", 9) != 0) std::fputs(line, stderr);
    release();
  }
  HoldBackAlsaLines(const HoldBackAlsaLines&) = delete;
  HoldBackAlsaLines& operator=(const HoldBackAlsaLines&) = delete;

 private:
  void release() {
    if (saved_ >= 0) ::close(saved_);
    if (scratch_) std::fclose(scratch_);
    saved_ = -1;
    scratch_ = nullptr;
  }
  std::FILE* scratch_ = nullptr;
  int saved_ = -1;
};

}  // namespace

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open(const AudioConfig& config) {
  close();
  std::optional<HoldBackAlsaLines> quiet(std::in_place);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    std::fprintf(stderr, "audio: no audio (%s); sound is off\n", SDL_GetError());
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = config.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = Uint16(config.bufferFrames);
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  // Replaced while no device is open, so no callback can be reading it; clips, voices and master
  // gain from an earlier open() are gone afterwards.
  mixer_ = AudioMixer(config.sampleRate, config.maxVoices);
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  quiet.reset();
  if (device_ == 0) {
    std::fprintf(stderr, "audio: no output device (%s); sound is off\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  // SDL opens a device paused, so the rate and channel count it settled on are in place before the
  // first callback uses them.
  mixer_.setOutputRate(have.freq);
  channels_ = have.channels;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::close() {
  // Closing the device ends the callback, which uses this object, before the subsystem goes; the
  // cleared fields make a second close() do nothing.
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void AudioDevice::callback(void* self, unsigned char* stream, int bytes) {
  auto* d = static_cast<AudioDevice*>(self);
  // Bytes to frames: 4096 bytes are 1024 floats, or 512 stereo frames.
  const int frames = bytes / int(sizeof(float)) / d->channels_;
  d->mixer_.mix(reinterpret_cast<float*>(stream), frames, d->channels_);
}

void AudioDevice::lock() const {
  if (device_) SDL_LockAudioDevice(device_);
}
void AudioDevice::unlock() const {
  if (device_) SDL_UnlockAudioDevice(device_);
}

ClipId AudioDevice::addClip(std::vector<float> samples, int sampleRate) {
  if (!device_) return -1;
  lock();
  ClipId id = mixer_.addClip(std::move(samples), sampleRate);
  unlock();
  return id;
}

void AudioDevice::removeClip(ClipId clip) {
  if (!device_) return;
  lock();
  mixer_.removeClip(clip);
  unlock();
}

int AudioDevice::clipCount() const {
  if (!device_) return 0;
  lock();
  const int n = mixer_.clipCount();
  unlock();
  return n;
}

VoiceId AudioDevice::play(ClipId clip, float gain, float pitch, bool loop) {
  if (!device_) return 0;
  lock();
  VoiceId id = mixer_.play(clip, gain, pitch, loop);
  unlock();
  return id;
}

void AudioDevice::stop(VoiceId voice) {
  if (!device_) return;
  lock();
  mixer_.stop(voice);
  unlock();
}

void AudioDevice::stopAll() {
  if (!device_) return;
  lock();
  mixer_.stopAll();
  unlock();
}

bool AudioDevice::playing(VoiceId voice) const {
  if (!device_) return false;
  lock();
  bool p = mixer_.playing(voice);
  unlock();
  return p;
}

void AudioDevice::setVoice(VoiceId voice, float gain, float pitch) {
  if (!device_) return;
  lock();
  mixer_.setVoice(voice, gain, pitch);
  unlock();
}

void AudioDevice::setMasterGain(float gain) {
  if (!device_) return;
  lock();
  mixer_.setMasterGain(gain);
  unlock();
}

void AudioDevice::setPaused(bool paused) {
  // Voices keep their positions during a pause, because mix() is not called until the device runs
  // again.
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace plat
