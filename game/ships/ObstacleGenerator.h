#pragma once
// Logs and fish on the water between the dock and the ships.
#include "engine/scene/GameObject.h"

class ObstacleGenerator : public eng::Behaviour<ObstacleGenerator> {
 public:
  static constexpr const char* TypeName = "ObstacleGenerator";
  static eng::Ref<ObstacleGenerator> instance;

  void Awake() override { instance = ref<ObstacleGenerator>(); }
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void methods(eng::Methods& m) override;

  // Spawns obstacles of one kind (0 logs, 1 fish) at random intervals of real time.
  void StartGeneartingObstacles(int ObstacleNumber);
  // Shrinks every obstacle away and stops spawning.
  void RemoveAllObstacles();
  // Freezes every obstacle where it is and stops spawning.
  void StopAllObstacles();

  int startedKindForTest = -1;
};
