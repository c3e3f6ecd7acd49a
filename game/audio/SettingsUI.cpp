/*
 * Runs the settings panel's fold animation and its two switches. A switch flips the stored
 * preference first and then redraws its button from the new value; sound also goes to the
 * SoundManager's mixer. The open state lives only in this component and starts closed.
 */
#include "game/audio/SettingsUI.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/audio/SoundManager.h"
#include "game/core/GamePreferences.h"

void SettingsUI::fields(eng::Fields& f) {
  f("settingsHolder", settingsHolder, {.required = true});
  // Two sprites at least, since show picks index 0 or 1.
  f("vibrationSettingsSprites", vibrationSettingsSprites, {.minCount = 2});
  f("soundSettingsSprites", soundSettingsSprites, {.minCount = 2});
  f("vibrationBtnImage", vibrationBtnImage);
  f("soundBtnImage", soundBtnImage);
}

void SettingsUI::methods(eng::Methods& m) {
  m("ToggleSettings", &SettingsUI::ToggleSettings);
  m("ToggleVibration", &SettingsUI::ToggleVibration);
  m("ToggleSound", &SettingsUI::ToggleSound);
}

// Brings the mixer in line with the stored preference, which muting alone does not remember.
void SettingsUI::Start() {
  if (SoundManager* sm = SoundManager::instance.get()) {
    if (GamePreferences::IsSoundOn())
      sm->UnmuteAllSound();
    else
      sm->MuteAllSound();
  }
}

void SettingsUI::show(const eng::Ref<eng::Image>& img, const std::vector<eng::Ref<eng::Sprite>>& pics, bool on) {
  const size_t i = on ? 1 : 0;
  if (img && i < pics.size()) img->sprite = pics[i];
}

// Both buttons are redrawn on opening and on closing, so they match the preferences even if those
// changed elsewhere.
void SettingsUI::ToggleSettings() {
  show(vibrationBtnImage, vibrationSettingsSprites, GamePreferences::IsVibrationOn());
  show(soundBtnImage, soundSettingsSprites, GamePreferences::IsSoundOn());
  if (settingsHolder) {
    eng::TweenSystem& tw = engine().tweens;
    // A fold still running is finished first, so two tweens never pull at the same scale. The
    // tween is unscaled because GameManager runs game time at 6 or 1.
    tw.complete(eng::TweenTarget(settingsHolder));
    tw.scaleAxis(settingsHolder, eng::Axis::Y, isSettingsOpen ? 0.f : 1.f, 0.25f)
        .ease(isSettingsOpen ? eng::Ease::InBack : eng::Ease::OutBack)
        .unscaled();
  }
  // Flipped last: the target and ease above read the old state, so a closed panel scales to 1 with
  // OutBack.
  isSettingsOpen = !isSettingsOpen;
}

void SettingsUI::ToggleVibration() {
  const bool on = !GamePreferences::IsVibrationOn();
  GamePreferences::SetVibration(on);
  show(vibrationBtnImage, vibrationSettingsSprites, on);
}

void SettingsUI::ToggleSound() {
  const bool on = !GamePreferences::IsSoundOn();
  GamePreferences::SetSounds(on);
  if (SoundManager* sm = SoundManager::instance.get()) {
    if (on)
      sm->UnmuteAllSound();
    else
      sm->MuteAllSound();
  }
  show(soundBtnImage, soundSettingsSprites, on);
}
