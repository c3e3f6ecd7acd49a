// The device audio bridge holds one mixer clip per live engine clip: scene restarts that rebuild
// the templates do not pile clips up, and a clip is never taken for another.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/DeviceBridges.h"
#include "engine/core/Engine.h"

namespace {

struct DummyAudio : ::testing::Test {
  plat::AudioDevice device;
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!device.open()) GTEST_SKIP() << "no dummy audio driver in this SDL";
  }
  void TearDown() override {
    device.close();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  }
};

eng::PlayEvent playOf(const eng::AudioClip& clip, const eng::AudioSource* source = nullptr) {
  eng::PlayEvent e;
  e.clip = &clip;
  e.source = source;
  e.sourceName = "Jump";
  return e;
}

TEST_F(DummyAudio, RestartsThatRebuildTheTemplatesDoNotPileClipsUp) {
  app::DeviceAudio audio(device);
  eng::Engine e(1);
  float frequency = 440;
  e.scene.registerScene("Main", [&](eng::Scene& s) {
    for (const char* name : {"Jump", "Splash", "Coin"}) {
      auto& clip = s.CreateTemplate(name).AddComponent<eng::AudioClip>();
      clip.recipe.startFrequency = frequency;
    }
    return true;
  });
  for (int restart = 0; restart < 59; ++restart) {
    ASSERT_TRUE(e.scene.LoadSceneNow("Main"));
    for (const char* name : {"Jump", "Splash", "Coin"}) {
      auto* clip = e.scene.FindTemplate(name)->GetComponent<eng::AudioClip>();
      ASSERT_TRUE(clip);
      audio.onPlay(playOf(*clip));
      audio.onPlay(playOf(*clip));  // a second play reuses the clip
    }
    EXPECT_EQ(audio.clipsHeld(), 3u) << "restart " << restart;
    EXPECT_EQ(device.clipCount(), 3) << "restart " << restart;
  }
}

TEST_F(DummyAudio, AClipChangedOrReplacedIsSynthesisedAgain) {
  app::DeviceAudio audio(device);
  eng::Engine e(1);
  auto& obj = e.scene.CreateObject("Sound");
  auto& clip = obj.AddComponent<eng::AudioClip>();
  auto& source = obj.AddComponent<eng::AudioSource>();
  audio.onPlay(playOf(clip, &source));
  clip.recipe.startFrequency *= 2;
  audio.onPlay(playOf(clip, &source));
  EXPECT_EQ(audio.clipsHeld(), 1u);
  EXPECT_EQ(device.clipCount(), 1);
  audio.onStop(source);

  // Another engine (a new session) with clips at the same places: the old entries go unasked.
  {
    eng::Engine other(2);
    auto& o = other.scene.CreateObject("Sound");
    audio.onPlay(playOf(o.AddComponent<eng::AudioClip>()));
    EXPECT_EQ(audio.clipsHeld(), 1u);
    EXPECT_EQ(device.clipCount(), 1);
  }
  audio.onPlay(playOf(clip));
  EXPECT_EQ(audio.clipsHeld(), 1u);
  EXPECT_EQ(device.clipCount(), 1);
}

}  // namespace
