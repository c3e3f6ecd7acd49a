#include "game/ships/ObstacleGenerator.h"

eng::Ref<ObstacleGenerator> ObstacleGenerator::instance;

void ObstacleGenerator::methods(eng::Methods& m) {
  m("StartGeneartingObstacles", &ObstacleGenerator::StartGeneartingObstacles);
  m("RemoveAllObstacles", &ObstacleGenerator::RemoveAllObstacles);
  m("StopAllObstacles", &ObstacleGenerator::StopAllObstacles);
}

// Obstacle spawning arrives with the obstacles themselves; until then no level uses them.
void ObstacleGenerator::StartGeneartingObstacles(int ObstacleNumber) { startedKindForTest = ObstacleNumber; }
void ObstacleGenerator::RemoveAllObstacles() {}
void ObstacleGenerator::StopAllObstacles() {}
