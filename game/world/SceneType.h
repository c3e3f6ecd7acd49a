#pragma once
// The description on each world scene template: set pieces, labels, mood colours and the
// scene's element generators.
#include <string>

#include "engine/scene/GameObject.h"

namespace eng {
class Text;
}
class ElementsUnlocks;

class SceneType : public eng::Behaviour<SceneType> {
 public:
  static constexpr const char* TypeName = "SceneType";

  std::string particle_Scene;
  eng::Color skybox_TopColor{0.3f, 0.55f, 0.95f, 1.f};
  eng::Color skybox_BottomColor{0.75f, 0.9f, 1.f, 1.f};
  eng::Ref<ElementsUnlocks> _elementUnlocker;
  eng::Color fog_Color{0.75f, 0.9f, 1.f, 1.f};
  eng::Ref<eng::GameObject> booth;
  eng::Ref<eng::Text> sign;
  eng::Ref<eng::GameObject> zipLine;
  eng::Ref<eng::Text> sign_zip;
  eng::Ref<eng::GameObject> tunnel;
  bool stageForPassengers = false;
  int currentSceneID = 0;

  void fields(eng::Fields& f) override;
};
