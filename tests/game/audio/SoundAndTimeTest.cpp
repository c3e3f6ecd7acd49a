/*
 * Checks sound playback by the list of plays the audio back end records, and the easing of the
 * time scale by stepping frames. Sounds are asked for by name, then a frame is run before the
 * recorded pitch and volume are read. The time scale tests count frames of a sixtieth of a second
 * against an ease of 0.1 s.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/SoundManager.h"
#include "game/ships/TimeController.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {
struct Sounds : GameFixture {};
}  // namespace

TEST_F(Sounds, PitchRisesThroughAHoldAndResets) {
  SoundManager* sm = SoundManager::instance.get();
  frames(1);
  audio.plays.clear();
  sm->ResetPitch("Jump");
  sm->PlaySound("Jump");
  // The loop runs nine times and each call raises the pitch before its play is recorded: 1.0 + 9 *
  // 0.2 = 2.8 on the tenth play.
  for (int i = 1; i < 10; ++i) sm->PlaySound_IncreasePitch("Jump", 0.2f);
  frames(1);
  ASSERT_EQ(audio.plays.size(), 10u);
  EXPECT_NEAR(audio.plays.front().pitch, 1.0f, 1e-5);
  EXPECT_NEAR(audio.plays.back().pitch, 2.8f, 1e-4);
  sm->ResetPitch("Jump");
  sm->PlaySound("Jump");
  frames(1);
  EXPECT_NEAR(audio.plays.back().pitch, 1.0f, 1e-5);
}

TEST_F(Sounds, UnknownNamesDoNothingAndMuteWorksOnTheMixer) {
  SoundManager* sm = SoundManager::instance.get();
  frames(1);
  audio.plays.clear();
  sm->PlaySound("Nope");
  sm->PlaySound_IncreasePitch("Nope", 1);
  sm->ResetPitch("Nope");
  sm->ReplaceSound(eng::Ref<eng::AudioClip>(), "Nope");
  frames(1);
  EXPECT_TRUE(audio.plays.empty());
  sm->MuteAllSound();
  sm->PlaySound("Splash");
  frames(1);
  // Stops the test if nothing was recorded, since back() below needs an entry.
  ASSERT_EQ(audio.plays.size(), 1u);
  EXPECT_FLOAT_EQ(audio.plays.back().masterDb, -80.f);  // played, silently
  sm->UnmuteAllSound();
  float db = -1;
  ASSERT_TRUE(sm->mixer->GetFloat("MasterVol", db));
  EXPECT_FLOAT_EQ(db, 0.f);
}

TEST_F(Sounds, EverySoundNameHasASource) {
  for (const char* n : {"Jump", "Splash", "LevelCompleted", "JumpAreaReached", "BoatFull", "FeverShipPop",
                        "TransitionWoosh"})
    EXPECT_NE(SoundManager::instance->Find(n), nullptr) << n;
}

TEST_F(Sounds, TimeScaleEasesOnRealTime) {
  TimeController* tc = TimeController::instance.get();
  frames(1);
  struct Case {
    float from;
    void (TimeController::*op)();
    float to;
  };
  // The start at 6 shows that real time is used: in scaled time three frames would last 0.3 s and
  // the ease would already be over.
  for (const Case c : {Case{1.f, &TimeController::SlowTimeScale, 0.3f}, Case{6.f, &TimeController::ResetTimeScale, 1.f},
                       Case{1.f, &TimeController::ResetTimeScale, 1.f}}) {
    engine->time.timeScale = c.from;
    (tc->*c.op)();
    frames(3);  // 0.05 s of real time: on the way
    // Going from 1 to 1 has no midway value, so only the end is checked.
    if (c.from != c.to) {
      EXPECT_NE(engine->time.timeScale, c.from);
      EXPECT_NE(engine->time.timeScale, c.to);
    }
    frames(4);  // past 0.1 s
    EXPECT_NEAR(engine->time.timeScale, c.to, 1e-5);
  }
}
