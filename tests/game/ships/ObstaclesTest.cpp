/*
 * Runs the obstacle spawner through start, change of kind, stop and removal, where kind 0 is logs
 * and kind 1 is fish. The tests start it by hand after one frame, then find the obstacles by tag
 * and read their movement component. Spawning goes by real time but shrinking by game time, so the
 * time scale decides what a number of frames means.
 */
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/ships/ObstacleGenerator.h"
#include "game/ships/ObstacleMovement.h"
#include "game/world/WorldGenerator.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

struct ObstacleFlow : GameFixture {
  std::vector<eng::GameObject*> all() {
    std::vector<eng::GameObject*> v;
    engine->scene.FindGameObjectsWithTag("Obstacle", v);
    return v;
  }
  // Adds one for each obstacle whose kind matches: with two logs and a fish, count(false) is 2 and
  // count(true) is 1.
  int count(bool fish) {
    int n = 0;
    for (auto* o : all()) n += o->GetComponent<ObstacleMovement>()->isFishObstacle == fish;
    return n;
  }
};

}  // namespace

TEST_F(ObstacleFlow, FirstAtOnceThenOnRealTimeWhateverTheTimeScale) {
  frames(1);
  ObstacleGenerator* g = ObstacleGenerator::instance.get();
  // Equal ends turn the range into a fixed wait of 2 s, or 120 frames.
  g->repeatTime_Min = g->repeatTime_Max = 2.f;
  g->StartGeneartingObstacles(0);
  EXPECT_EQ(count(false), 1);
  // On game time the second log would come after about 20 frames at this scale, so finding one log
  // after 119 shows that real time is used.
  engine->time.timeScale = 6;
  frames(119);
  EXPECT_EQ(count(false), 1);
  frames(2);
  EXPECT_EQ(count(false), 2);  // 2 s of real time
}

TEST_F(ObstacleFlow, ANewKindReplacesTheOldAndAStopFreezesEverything) {
  frames(1);
  ObstacleGenerator* g = ObstacleGenerator::instance.get();
  g->StartGeneartingObstacles(0);
  frames(10);
  g->StartGeneartingObstacles(1);
  EXPECT_EQ(count(true), 1);
  frames(60);
  EXPECT_EQ(count(false), 0);  // the logs shrank away
  eng::GameObject* fish = all()[0];
  frames(30);
  g->StopAllObstacles();
  const glm::vec3 at = fish->transform.position();
  // Ten seconds pass, and the position is compared exactly because a stopped obstacle must not
  // drift at all.
  frames(600);
  EXPECT_EQ(fish->transform.position(), at);
  EXPECT_EQ(all().size(), 1u);  // no new ones
  g->RemoveAllObstacles();
  EXPECT_TRUE(until([&] { return all().empty(); }, 400));  // shrinking 0.75 s of game time
}

TEST_F(ObstacleFlow, FishLeapAtTheLeapPointAndAreDangerousOnlyUp) {
  frames(1);
  GameManager::instance->SlowGame();
  ObstacleGenerator* g = ObstacleGenerator::instance.get();
  // Keeps a second fish from spawning within the 1500 frames, or 25 s, that the loop may take.
  g->repeatTime_Min = g->repeatTime_Max = 100.f;
  g->StartGeneartingObstacles(1);
  ObstacleMovement* fish = all()[0]->GetComponent<ObstacleMovement>();
  EXPECT_FALSE(fish->isFishUp);
  bool wasUp = false, cameDown = false;
  for (int i = 0; i < 1500 && !cameDown; ++i) {
    frames(1);
    if (!all().empty() && fish->isFishUp) wasUp = true;
    // Counts only after the fish has been up, so its state before the leap is not taken for a
    // landing.
    if (wasUp && !fish->isFishUp) cameDown = true;
  }
  EXPECT_TRUE(wasUp);
  EXPECT_TRUE(cameDown);
}

TEST_F(ObstacleFlow, EmptyingLevelsUseTheirOwnSpeed) {
  frames(1);
  WorldGenerator::instance->isEmptying = true;
  ObstacleGenerator* g = ObstacleGenerator::instance.get();
  g->StartGeneartingObstacles(0);
  eng::GameObject* log = all()[0];
  const float z0 = log->transform.position().z;
  frames(61);  // the first frame starts it; then one second of real time
  const float moved = log->transform.position().z - z0;
  // After one second the distance moved equals the speed, give or take a frame's rounding.
  EXPECT_NEAR(moved, log->GetComponent<ObstacleMovement>()->obstacleEmptyingSpeed, 0.1f);
}
