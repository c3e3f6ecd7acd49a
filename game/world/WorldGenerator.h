#pragma once
// Builds each level's world scene and level type, and through the passenger queue its queue.
#include "engine/scene/GameObject.h"

class SceneType;

class WorldGenerator : public eng::Behaviour<WorldGenerator> {
 public:
  static constexpr const char* TypeName = "WorldGenerator";
  static eng::Ref<WorldGenerator> instance;

  eng::Ref<SceneType> currentSceneType;
  bool usingZipLine = false;
  bool usingLog = false;
  bool usingFish = false;
  bool usingSmallBoat = false;
  bool usingTunnel = false;
  bool isEmptying = false;

  void Awake() override { instance = ref<WorldGenerator>(); }
  void Start() override;
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override { m("GenerateScene", &WorldGenerator::GenerateScene); }

  void GenerateScene();
};
