/*
 * Drives the sound and vibration switches and the folding settings panel in the real scene. A
 * toggle is followed to the places it must reach: the stored value, the button picture and, for
 * sound, the mixer's master volume. A second fixture starts from a stored mute to check the
 * opposite direction, from store to mixer and pictures.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/ui/Image.h"
#include "game/audio/SettingsUI.h"
#include "game/audio/SoundManager.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

struct Settings : GameFixture {
  SettingsUI& ui() { return *engine->scene.Find("Canvas/HomePanel/SettingsButton")->GetComponent<SettingsUI>(); }
  float masterVol() {
    // Starts at a level no test expects (they use 0 and -80), so a read that sets nothing cannot
    // pass.
    float db = 1;
    SoundManager::instance->mixer->GetFloat("MasterVol", db);
    return db;
  }
};

struct StoredMuted : Settings {
  void Prepare() override {
    // Without this marker the store is emptied while the scene loads, and the stored mute with it.
    store.SetInt("Version5", 1);
    store.SetInt("sound", 0);
  }
};

}  // namespace

TEST_F(Settings, SwitchesFlipStoreAndShowTheirState) {
  frames(1);
  SettingsUI& s = ui();
  EXPECT_FLOAT_EQ(masterVol(), 0.f);  // on by default
  s.ToggleSound();
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("sound", -1), 0);
  EXPECT_FLOAT_EQ(masterVol(), -80.f);
  EXPECT_EQ(s.soundBtnImage->sprite, s.soundSettingsSprites[0]);
  s.ToggleVibration();
  EXPECT_EQ(store.GetInt("vibration", -1), 0);
  EXPECT_EQ(s.vibrationBtnImage->sprite, s.vibrationSettingsSprites[0]);
  s.ToggleSound();
  s.ToggleVibration();
  EXPECT_FLOAT_EQ(masterVol(), 0.f);
  EXPECT_EQ(s.soundBtnImage->sprite, s.soundSettingsSprites[1]);
  EXPECT_EQ(store.GetInt("vibration", -1), 1);
}

TEST_F(Settings, PanelUnfoldsOnRealTimeAndASecondPressFoldsItFromFullyOpen) {
  frames(1);
  SettingsUI& s = ui();
  eng::Transform& holder = s.settingsHolder->transform;
  EXPECT_FLOAT_EQ(holder.localScale().y, 0.f);
  engine->time.timeScale = 6;  // fast motion does not hurry the panel
  engine->input.pressButton("Canvas/HomePanel/SettingsButton");
  frames(8);  // 0.13 s of 0.25
  EXPECT_GT(holder.localScale().y, 0.f);
  EXPECT_TRUE(s.isSettingsOpenForTest());
  s.ToggleSettings();  // the opening jumps to its end, then folds
  // No frame has run since the press, so a fold from the half-open scale would read below 1 here.
  EXPECT_FLOAT_EQ(holder.localScale().y, 1.f);
  frames(20);
  EXPECT_NEAR(holder.localScale().y, 0.f, 1e-5);
  EXPECT_FALSE(s.isSettingsOpenForTest());
}

TEST_F(StoredMuted, StoredMuteIsAppliedAtStart) {
  frames(2);
  EXPECT_FLOAT_EQ(masterVol(), -80.f);
  ui().ToggleSettings();  // pictures refreshed from the store
  EXPECT_EQ(ui().soundBtnImage->sprite, ui().soundSettingsSprites[0]);
  // Vibration was never stored, so it counts as on and shows picture 1.
  EXPECT_EQ(ui().vibrationBtnImage->sprite, ui().vibrationSettingsSprites[1]);
}
