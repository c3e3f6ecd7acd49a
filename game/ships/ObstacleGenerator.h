#pragma once
// Logs and fish on the water between the dock and the ships: one kind per level, one at a time
// at random intervals of real time.
#include <vector>

#include "engine/scene/GameObject.h"

// The templates of one obstacle kind: 0 logs, 1 fish.
struct Obstacles {
  std::vector<eng::Ref<eng::GameObject>> obstacleTemplates;
  void fields(eng::Fields& f) { f("obstacleTemplates", obstacleTemplates, {.minCount = 1}); }
};

class ObstacleGenerator : public eng::Behaviour<ObstacleGenerator> {
 public:
  static constexpr const char* TypeName = "ObstacleGenerator";
  static eng::Ref<ObstacleGenerator> instance;

  std::vector<Obstacles> gameObstacles;
  float repeatTime_Min = 2.5f;
  float repeatTime_Max = 4.5f;
  int obstacleNumber = 0;

  void Awake() override { instance = ref<ObstacleGenerator>(); }
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void StartGeneartingObstacles(int ObstacleNumber);
  void RemoveAllObstacles();
  void StopAllObstacles();
  void GenearteObstacle();
  eng::Routine ObstacleGenerateFunction();

  int startedKindForTest = -1;
};
