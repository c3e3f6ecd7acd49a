/*
 * Drives the software mixer with made-up clips and no audio device. Clips are added as samples
 * with a rate, play() turns one into a voice with gain and pitch, and mix() writes interleaved
 * frames that the tests compare with values worked out by hand. The remaining tests cover looping,
 * voice replacement, refused input and the decibel conversion.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/AudioMixer.h"

using namespace plat;

namespace {

// Frames mixed until the voice ends, in blocks like a device's.
int framesUntilDone(AudioMixer& m, VoiceId v, int limit = 1 << 20) {
  // Two interleaved channels per frame. The result is rounded up to whole blocks: a voice of 4800
  // frames ends in the 19th block and gives 4864. The limit stops the loop if a voice never ends.
  std::vector<float> buf(256 * 2);
  int frames = 0;
  while (m.playing(v) && frames < limit) {
    m.mix(buf.data(), 256, 2);
    frames += 256;
  }
  return frames;
}

TEST(AudioMixer, GainsMultiplyAndEveryChannelGetsTheSample) {
  AudioMixer m(48000);
  ClipId c = m.addClip(std::vector<float>(1000, 0.5f), 48000);
  m.setMasterGain(0.5f);
  m.play(c, 0.8f, 1.0f);
  // Filled with 9 so that a sample left unwritten, or added to instead of overwritten, shows up.
  std::vector<float> out(64 * 2, 9.0f);
  m.mix(out.data(), 64, 2);
  for (float s : out) EXPECT_NEAR(s, 0.5f * 0.8f * 0.5f, 1e-6f);
}

TEST(AudioMixer, PitchAndSampleRateSetTheLength) {
  struct Case {
    int clipRate;
    float pitch;
    int outputFrames;  // for 4800 clip samples at 48 kHz output
  };
  // Output length is samples * 48000 / clipRate / pitch. For 44.1 kHz that is 5224.5, rounded up
  // to 5225.
  for (Case c : {Case{48000, 1.0f, 4800}, Case{48000, 2.0f, 2400}, Case{24000, 1.0f, 9600},
                 Case{44100, 1.0f, 5225}, Case{48000, 0.5f, 9600}}) {
    AudioMixer m(48000);
    ClipId clip = m.addClip(std::vector<float>(4800, 0.1f), c.clipRate);
    VoiceId v = m.play(clip, 1.0f, c.pitch);
    int frames = framesUntilDone(m, v);
    EXPECT_GE(frames, c.outputFrames) << c.clipRate << " " << c.pitch;
    // Allows one block of rounding and two frames at the clip's end.
    EXPECT_LT(frames, c.outputFrames + 256 + 2) << c.clipRate << " " << c.pitch;
  }
}

TEST(AudioMixer, ResamplesBetweenSamples) {
  AudioMixer m(48000);
  // At half the output rate the voice advances half a sample per frame, so every second output is
  // the mean of two neighbours. The last one, -0.5, blends the final -1 with the silence after it.
  ClipId c = m.addClip({0.0f, 1.0f, 0.0f, -1.0f}, 24000);
  m.play(c, 1.0f, 1.0f);
  std::vector<float> out(8);
  m.mix(out.data(), 8, 1);
  const float expect[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -0.5f};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[i], expect[i], 1e-6f) << i;
}

TEST(AudioMixer, MixesVoicesAndClampsTheSum) {
  AudioMixer m(48000);
  ClipId c = m.addClip(std::vector<float>(100, 0.7f), 48000);
  m.play(c, 1.0f, 1.0f);
  m.play(c, 1.0f, 1.0f);
  std::vector<float> out(10);
  m.mix(out.data(), 10, 1);
  // 0.7 + 0.7 = 1.4, held at full scale.
  for (float s : out) EXPECT_FLOAT_EQ(s, 1.0f);
}

TEST(AudioMixer, LoopsUntilStopped) {
  AudioMixer m(48000);
  ClipId c = m.addClip(std::vector<float>(100, 0.2f), 48000);
  VoiceId v = m.play(c, 1.0f, 1.0f, true);
  std::vector<float> out(1000);
  // Ten times the clip's length, so the last frame would be silent without looping.
  m.mix(out.data(), 1000, 1);
  EXPECT_TRUE(m.playing(v));
  EXPECT_NEAR(out[999], 0.2f, 1e-6f);
  m.stop(v);
  EXPECT_FALSE(m.playing(v));
  m.mix(out.data(), 10, 1);
  // The buffer held 0.2 before, so mixing with no voices must write silence, not leave the old
  // contents.
  EXPECT_EQ(out[0], 0.0f);
}

TEST(AudioMixer, FullMixerReplacesTheOldestAndStaleIdsTouchNothing) {
  // Room for two voices, so the third play() has to take over the slot of a, the oldest.
  AudioMixer m(48000, 2);
  ClipId c = m.addClip(std::vector<float>(48000, 0.1f), 48000);
  VoiceId a = m.play(c, 1, 1), b = m.play(c, 1, 1), d = m.play(c, 1, 1);
  EXPECT_FALSE(m.playing(a));
  EXPECT_TRUE(m.playing(b));
  EXPECT_TRUE(m.playing(d));
  m.stop(a);  // a's slot now belongs to d
  EXPECT_TRUE(m.playing(d));
  EXPECT_EQ(m.activeVoices(), 2);
}

TEST(AudioMixer, RejectsBadClipsAndVoices) {
  AudioMixer m(48000);
  // A refused clip gives -1 and a refused voice 0, an id that never counts as playing.
  EXPECT_EQ(m.addClip({}, 48000), -1);
  EXPECT_EQ(m.addClip({0.1f}, 0), -1);
  EXPECT_EQ(m.play(-1, 1, 1), 0u);
  EXPECT_EQ(m.play(5, 1, 1), 0u);
  EXPECT_FALSE(m.playing(0));
  // A pitch of 0 or below would never end: it is held at the minimum rate.
  ClipId c = m.addClip(std::vector<float>(480, 0.1f), 48000);
  VoiceId v = m.play(c, 1, 0.0f);
  // The longest the clip can last at the minimum rate, with two blocks to spare for rounding.
  EXPECT_LT(framesUntilDone(m, v), int(480 / AudioMixer::kMinPitch) + 512);
}

TEST(AudioMixer, DecibelsToGain) {
  EXPECT_FLOAT_EQ(decibelsToGain(0.0f), 1.0f);
  // The gain is 10^(dB / 20), so -20 dB gives 0.1 and -6.0206 dB gives 0.5.
  EXPECT_NEAR(decibelsToGain(-6.0206f), 0.5f, 1e-4f);
  EXPECT_NEAR(decibelsToGain(-20.0f), 0.1f, 1e-6f);
  // The formula would give 0.0001 here, but from -80 dB down the gain is exactly zero.
  EXPECT_EQ(decibelsToGain(-80.0f), 0.0f);
  EXPECT_EQ(decibelsToGain(-1000.0f), 0.0f);
}

}  // namespace
