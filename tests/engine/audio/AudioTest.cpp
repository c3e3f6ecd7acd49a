#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

struct World {
  SlotTable slots;
  Time time;
  Scene scene{slots, time};
  AudioSystem audio{scene};
  void frame() {
    time.beginFrame(time.frameSeconds());
    scene.runPendingStarts();
    scene.update();
    scene.lateUpdate();
    audio.update(time.unscaledDeltaTime);
    scene.endFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  AudioClip& clip(const std::string& name, float length) {
    auto& c = scene.CreateTemplate(name).AddComponent<AudioClip>();
    c.recipe.length = length;
    return c;
  }
};

float peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}
int zeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

}  // namespace

TEST(AudioClip, SynthLengthPeakEnvelopeAndDeterminism) {
  World w;
  for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw, Wave::Noise}) {
    AudioClip& c = w.clip("Clip", 0.25f);
    c.recipe.wave = wave;
    c.recipe.volume = 0.5f;
    c.recipe.sustain = 1.f;
    const auto& s = c.synthesize(44100);
    ASSERT_EQ(s.size(), 11025u) << static_cast<int>(wave);
    EXPECT_LE(peak(s), 0.5f + 1e-6f) << static_cast<int>(wave);
    EXPECT_GT(peak(s), 0.4f) << static_cast<int>(wave);
    EXPECT_NEAR(s.front(), 0.f, 1e-6f);  // the attack starts from silence
    EXPECT_NEAR(s.back(), 0.f, 1e-6f);   // the release ends in it
    // A second clip with the same recipe gives the same samples, noise included.
    AudioClip& twin = w.clip("Twin", 0.25f);
    twin.recipe = c.recipe;
    EXPECT_EQ(twin.synthesize(44100), s) << static_cast<int>(wave);
  }

  // A rising sweep crosses zero more often at its end; a changed recipe is synthesised again.
  AudioClip& sweep = w.clip("Sweep", 1.f);
  sweep.recipe.startFrequency = 200;
  sweep.recipe.endFrequency = 800;
  const std::vector<float> up = sweep.synthesize(8000);
  const int early = zeroCrossings(up, 800, 1600), late = zeroCrossings(up, 6400, 7200);
  EXPECT_NEAR(early, 2 * 0.1 * 200 * std::pow(4.0, 0.15), 6);
  EXPECT_NEAR(late, 2 * 0.1 * 200 * std::pow(4.0, 0.85), 12);
  sweep.recipe.arpeggio = {0, 12};
  sweep.recipe.arpeggioStep = 0.5f;
  EXPECT_NE(sweep.synthesize(8000), up);
  EXPECT_EQ(sweep.synthesize(8000).size(), 8000u);
  EXPECT_TRUE(sweep.synthesize(0).empty());

  AudioClip& huge = w.clip("Huge", 1e6f);  // bad data cannot ask for unbounded memory
  EXPECT_EQ(huge.synthesize(100).size(), static_cast<size_t>(AudioClip::MaxLength * 100));
}

TEST(AudioSource, PlayWhilePlayingRestartsAndIsRecordedWithPitchAndMasterVol) {
  World w;
  NullAudioBackend backend;
  auto& mixer = w.scene.CreateObject("Mixer").AddComponent<AudioMixer>();
  AudioClip& jumpClip = w.clip("ClipJump", 0.5f);
  auto& jump = w.scene.CreateObject("Jump").AddComponent<AudioSource>();
  jump.clip = jumpClip.ref<AudioClip>();

  // Before any back end is attached the mixer holds the plays, and hands them over in order.
  mixer.SetFloat("MasterVol", -80.f);
  jump.Play();
  w.audio.setBackend(&backend);
  ASSERT_EQ(backend.plays.size(), 1u);
  EXPECT_EQ(backend.plays[0].source, "Jump");
  EXPECT_EQ(backend.plays[0].clip, "ClipJump");
  EXPECT_FLOAT_EQ(backend.plays[0].masterDb, -80.f);

  w.frames(10);
  EXPECT_TRUE(jump.isPlaying());
  EXPECT_GT(jump.time(), 0.1f);
  jump.pitch += 0.2f;
  jump.Play();  // still playing: starts again
  EXPECT_FLOAT_EQ(jump.time(), 0.f);
  mixer.SetFloat("MasterVol", 0.f);
  jump.pitch = 2.f;
  jump.Play();
  EXPECT_EQ(jump.playCount(), 3);
  ASSERT_EQ(backend.plays.size(), 3u);
  EXPECT_FLOAT_EQ(backend.plays[1].pitch, 1.2f);
  EXPECT_FLOAT_EQ(backend.plays[1].masterDb, -80.f);
  EXPECT_FLOAT_EQ(backend.plays[2].pitch, 2.f);
  EXPECT_FLOAT_EQ(backend.plays[2].masterDb, 0.f);
  EXPECT_EQ(jump.lastPlay().frame, w.time.frameCount);

  // At pitch 2 the half-second clip lasts a quarter of a second: 15 frames after the play frame.
  w.frames(14);
  EXPECT_TRUE(jump.isPlaying());
  w.frames(2);
  EXPECT_FALSE(jump.isPlaying());

  // A looping source plays until stopped; switching its object off stops it too.
  jump.loop = true;
  jump.Play();
  w.frames(120);
  EXPECT_TRUE(jump.isPlaying());
  jump.gameObject().SetActive(false);
  EXPECT_FALSE(jump.isPlaying());
  EXPECT_EQ(backend.stops, std::vector<std::string>{"Jump"});
}

TEST(AudioMixer, DecibelsToGain) {
  const struct {
    float db, gain;
  } cases[] = {{-80, 0}, {-120, 0}, {0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2.f}, {-79.9f, 1.0116e-4f}};
  for (const auto& c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.db), c.gain, 1e-4f * std::max(1.f, c.gain)) << c.db;
  EXPECT_FLOAT_EQ(AudioMixer::GainToDb(0.f), -80.f);
  EXPECT_NEAR(AudioMixer::GainToDb(0.5f), -6.0206f, 1e-3f);

  AudioMixer mixer;
  float v = 1;
  EXPECT_TRUE(mixer.GetFloat("MasterVol", v));
  EXPECT_FLOAT_EQ(v, 0.f);
  mixer.SetFloat("MasterVol", -300.f);  // kept within -80..20
  EXPECT_FLOAT_EQ(mixer.masterDb(), -80.f);
  EXPECT_FLOAT_EQ(mixer.masterGain(), 0.f);
  v = 5.f;
  EXPECT_FALSE(mixer.GetFloat("MusicVol", v));
  EXPECT_FLOAT_EQ(v, 5.f);  // untouched
}
