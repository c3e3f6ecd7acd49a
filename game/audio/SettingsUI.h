#pragma once
// The settings panel: unfolds from its button and holds the sound and vibration switches.
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {
class Image;
class Sprite;
}  // namespace eng

class SettingsUI : public eng::Behaviour<SettingsUI> {
 public:
  static constexpr const char* TypeName = "SettingsUI";

  eng::Ref<eng::GameObject> settingsHolder;
  std::vector<eng::Ref<eng::Sprite>> vibrationSettingsSprites;  // 0 off, 1 on
  std::vector<eng::Ref<eng::Sprite>> soundSettingsSprites;      // 0 off, 1 on
  eng::Ref<eng::Image> vibrationBtnImage;
  eng::Ref<eng::Image> soundBtnImage;

  void Start() override;
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void ToggleSettings();
  void ToggleVibration();
  void ToggleSound();

  bool isSettingsOpenForTest() const { return isSettingsOpen; }

 private:
  void show(const eng::Ref<eng::Image>& img, const std::vector<eng::Ref<eng::Sprite>>& pics, bool on);
  bool isSettingsOpen = false;
};
