/*
 * Spawns obstacles of the level's kind until the game is finished. StartGeneartingObstacles picks
 * the kind, clears what is left and starts the loop, which calls GenearteObstacle and then waits a
 * random time. Both ways of ending stop the loop first and then find the obstacles by tag: one
 * removes them, the other freezes them where they are.
 */
#include "game/ships/ObstacleGenerator.h"

#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/ships/ObstacleMovement.h"

eng::Ref<ObstacleGenerator> ObstacleGenerator::instance;

void ObstacleGenerator::fields(eng::Fields& f) {
  f("gameObstacles", gameObstacles, {.minCount = 2});
  f("repeatTime_Min", repeatTime_Min, {.min = 0.05});
  f("repeatTime_Max", repeatTime_Max, {.min = 0.05});
  f.check(repeatTime_Min <= repeatTime_Max, "repeatTime_Max", "must not be below repeatTime_Min");
}

void ObstacleGenerator::methods(eng::Methods& m) {
  m("StartGeneartingObstacles", &ObstacleGenerator::StartGeneartingObstacles);
  m("RemoveAllObstacles", &ObstacleGenerator::RemoveAllObstacles);
  m("StopAllObstacles", &ObstacleGenerator::StopAllObstacles);
  m("GenearteObstacle", &ObstacleGenerator::GenearteObstacle);
  // StartCoroutine and StopCoroutine name the loop by this string, so the three must stay the
  // same.
  m("ObstacleGenerateFunction", &ObstacleGenerator::ObstacleGenerateFunction);
}

void ObstacleGenerator::StartGeneartingObstacles(int ObstacleNumber) {
  startedKindForTest = ObstacleNumber;
  obstacleNumber = ObstacleNumber;
  // This also stops a loop still running, so that two never spawn side by side.
  RemoveAllObstacles();
  StartCoroutine("ObstacleGenerateFunction");
}

void ObstacleGenerator::RemoveAllObstacles() {
  // The loop stops before the search, so no new obstacle follows the ones removed here.
  StopCoroutine("ObstacleGenerateFunction");
  std::vector<eng::GameObject*> found;
  scene().FindGameObjectsWithTag("Obstacle", found);
  for (eng::GameObject* o : found)
    if (auto* m = o->GetComponent<ObstacleMovement>()) m->RemoveObstacle();
}

void ObstacleGenerator::StopAllObstacles() {
  StopCoroutine("ObstacleGenerateFunction");
  std::vector<eng::GameObject*> found;
  scene().FindGameObjectsWithTag("Obstacle", found);
  for (eng::GameObject* o : found)
    if (auto* m = o->GetComponent<ObstacleMovement>()) m->StopAnimation();
}

void ObstacleGenerator::GenearteObstacle() {
  // A kind without an entry in gameObstacles spawns nothing, while the loop keeps running.
  if (obstacleNumber < 0 || obstacleNumber >= static_cast<int>(gameObstacles.size())) return;
  const auto& list = gameObstacles[static_cast<size_t>(obstacleNumber)].obstacleTemplates;
  if (list.empty()) return;
  const eng::Ref<eng::GameObject>& t = list[static_cast<size_t>(engine().random.Range(0, static_cast<int>(list.size())))];
  if (t) scene().Instantiate(*t, transform().position(), glm::quat(1, 0, 0, 0));
}

eng::Routine ObstacleGenerator::ObstacleGenerateFunction() {
  for (;;) {
    GameManager* gm = GameManager::instance.get();
    // The loop ends for good here; spawning resumes only when the coroutine is started again.
    if (!gm || !gm->gameNotFinished) co_return;
    GenearteObstacle();
    // Real time: fast and slow motion do not change the rhythm of obstacles.
    co_await eng::WaitForSecondsRealtime(engine().random.Range(repeatTime_Min, repeatTime_Max));
  }
}
