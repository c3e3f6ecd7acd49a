#pragma once
// Builds each level's world scene one camera step further on, decides the level's type (zip
// line, logs, fish, tunnel, small boats, emptying), blends the mood colours, and through the
// passenger queue builds the level's queue.
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {
class Material;
}
class SceneType;

class WorldGenerator : public eng::Behaviour<WorldGenerator> {
 public:
  static constexpr const char* TypeName = "WorldGenerator";
  static eng::Ref<WorldGenerator> instance;

  std::vector<eng::Ref<eng::GameObject>> scenes;
  std::vector<eng::Ref<eng::GameObject>> bonusScenes;
  std::vector<eng::Ref<eng::GameObject>> scenesParticles;
  eng::Ref<eng::Material> mat_Skybox;
  eng::Ref<SceneType> currentSceneType;
  bool usingZipLine = false;
  bool usingLog = false;
  bool usingFish = false;
  bool usingTunnel = false;
  bool usingSmallBoat = false;
  bool isEmptying = false;

  void Awake() override { instance = ref<WorldGenerator>(); }
  void Start() override { GenerateScene(); }
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void GenerateScene();
  void StartWorld();
  void CanUseSmallBoats();
  void ForceFirstTimeLevels();
  void ToggleZipLineLevel(int ForceZipLine);
  void ToggleLogsLevel(int ForceLogs);
  void ToggleFishLevel(int ForceFish);
  void ToggleEmptyingLevel(int ForceEmptying);
  void ToggleTunnelLevel(int ForceTunnel);
  void ResetWorldScene();
  void ChangeMoodColor();
  eng::Routine ChangeColors();

  int sceneCountForTest() const { return sceneCount; }

 private:
  void emptyingOn();
  void zipOn();
  void boothBack();
  void show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
  }
  int sceneCount = 0;
};
