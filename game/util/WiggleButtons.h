#pragma once
// A springy press for buttons: a quick punch of scale on real time.
#include "engine/scene/GameObject.h"

namespace eng {
class Button;
}

class WiggleButtons : public eng::Behaviour<WiggleButtons> {
 public:
  static constexpr const char* TypeName = "WiggleButtons";
  void Awake() override;
  void Start() override;
  void methods(eng::Methods& m) override { m("TaskOnClick", &WiggleButtons::TaskOnClick); }
  void TaskOnClick();

 private:
  eng::Ref<eng::Button> buttonAnimate;
};
