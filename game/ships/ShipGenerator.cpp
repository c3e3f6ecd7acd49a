/*
 * Spawns ships for as long as the game is not finished. Start picks the boat set, puts one ship
 * out at once and then starts the coroutine, which waits a random interval before each further
 * ship. The loop is stopped by name before it is started again, so two loops do not run side by
 * side. A spawned ship moves itself through ShipMovement; the one link kept from here is the key
 * handed to it.
 */
#include "game/ships/ShipGenerator.h"

#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/core/LevelProgression.h"
#include "game/ships/ObstacleGenerator.h"
#include "game/ships/ShipMovement.h"
#include "game/world/WorldGenerator.h"

eng::Ref<ShipGenerator> ShipGenerator::instance;

void ShipGenerator::fields(eng::Fields& f) {
  f("shipsToGenarate", shipsToGenarate, {.minCount = 3});
  f("gameSkins", gameSkins);
  f("feverGenerator", feverGenerator, {.required = true});
  f("feverShipTemplate", feverShipTemplate, {.required = true});
  f("gameKeys", gameKeys, {.required = true});
  f("repeatTime_Min", repeatTime_Min, {.min = 0.05});
  f("repeatTime_Max", repeatTime_Max, {.min = 0.05});
  // The two ends form the range of a random draw, so they must be in order; equal values give a
  // fixed interval.
  f.check(repeatTime_Min <= repeatTime_Max, "repeatTime_Max", "must not be below repeatTime_Min");
}

void ShipGenerator::methods(eng::Methods& m) {
  m("StartGeneartingShips", &ShipGenerator::StartGeneartingShips);
  m("GenerateNewBoats", &ShipGenerator::GenerateNewBoats);
  m("GenearteShip", &ShipGenerator::GenearteShip);
  m("GenearteFeverShip", &ShipGenerator::GenearteFeverShip);
  m("RemoveAllShips", &ShipGenerator::RemoveAllShips);
  m("ShiGenerateFunction", &ShipGenerator::ShiGenerateFunction);
}

void ShipGenerator::Start() {
  ChooseBoatSet();
  GenearteShip();
  StartGeneartingShips();
}

void ShipGenerator::ChooseBoatSet() {
  LevelProgression* lp = LevelProgression::instance.get();
  if (!lp) return;
  // The last active skin in list order wins; none active keeps the current set.
  for (const auto& s : gameSkins) {
    if (!s || GamePreferences::GetPurchasedItem(s->skinName) != 2) continue;
    // An ID outside boatsSkins is skipped, which leaves the set chosen so far in place.
    if (s->skinID >= 0 && s->skinID < static_cast<int>(lp->boatsSkins.size()))
      shipsToGenarate = lp->boatsSkins[static_cast<size_t>(s->skinID)].boatTemplates;
  }
}

void ShipGenerator::StartGeneartingShips() {
  // True from level 17 on. Start spawns its first ship before this is set, so that ship is drawn
  // without the last template.
  addPlane = GamePreferences::GetLevel() > 16;
  StopCoroutine("ShiGenerateFunction");
  StartCoroutine("ShiGenerateFunction");
}

void ShipGenerator::GenerateNewBoats() { ChooseBoatSet(); }

// The level's own spacing when it has one, else the spawner's.
const Level* ShipGenerator::SpacedLevel() const {
  GameManager* gm = GameManager::instance.get();
  const Level* l = gm ? gm->CurrentLevelProgression : nullptr;
  // A maximum of 0 means the level has no spacing of its own. Both interval ends go through this
  // test, so a level's minimum is not paired with the spawner's maximum.
  return l && l->shipRepeatTime_Max > 0 ? l : nullptr;
}

float ShipGenerator::IntervalMin() const {
  const Level* l = SpacedLevel();
  return l ? l->shipRepeatTime_Min : repeatTime_Min;
}

float ShipGenerator::IntervalMax() const {
  const Level* l = SpacedLevel();
  return l ? l->shipRepeatTime_Max : repeatTime_Max;
}

void ShipGenerator::GenearteShip() {
  const int n = static_cast<int>(shipsToGenarate.size());
  if (n < 3) return;  // the loader refuses such sets
  WorldGenerator* wg = WorldGenerator::instance.get();
  // The upper bound is exclusive and the order of the templates matters: the last two are held
  // back. With 5 templates, the draw covers 0 to 4 with addPlane, 0 to 3 with small boats and 0 to
  // 2 otherwise. The size check above keeps at least one choice.
  const int top = addPlane ? n : (wg && wg->usingSmallBoat ? n - 1 : n - 2);
  const int idx = engine().random.Range(0, top);
  const eng::Ref<eng::GameObject>& tmpl = shipsToGenarate[static_cast<size_t>(idx)];
  if (!tmpl) return;
  eng::GameObject& ship = scene().Instantiate(*tmpl, transform().position(), glm::quat(1, 0, 0, 0));
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->keyGenerated || gm->isBonusLevel) return;
  if (GamePreferences::GetLevel() % 2 != 1) return;
  if (!gm->gameRunning) return;
  if (GamePreferences::GetHammers() > 2) return;
  if (!(engine().random.Range(0.f, 1.f) > 0.5f)) return;
  // Raised once the draw succeeds, so later ships leave at the keyGenerated test above.
  gm->keyGenerated = true;
  if (!gameKeys) return;
  // As a child of the ship the key sails along with it, 3.8 units above its origin.
  eng::GameObject& key = scene().Instantiate(*gameKeys, &ship.transform);
  key.transform.setLocalPosition(glm::vec3(0.f, 3.8f, 0.f));
  if (auto* sm = ship.GetComponent<ShipMovement>()) sm->keyShipObject = key.ref();
}

eng::Routine ShipGenerator::ShiGenerateFunction() {
  for (;;) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->gameNotFinished) co_return;
    // The bounds are read anew each round, so a change of level spacing applies from the next
    // wait.
    co_await eng::WaitForSeconds(engine().random.Range(IntervalMin(), IntervalMax()));
    GenearteShip();
  }
}

void ShipGenerator::GenearteFeverShip() {
  if (!feverShipTemplate) return;
  const glm::vec3 at = feverGenerator ? feverGenerator->transform.position() : transform().position();
  eng::GameObject& fever = scene().Instantiate(*feverShipTemplate, at, glm::quat(1, 0, 0, 0));
  if (ObstacleGenerator* og = ObstacleGenerator::instance.get()) og->RemoveAllObstacles();
  fever.SetActive(true);
}

void ShipGenerator::RemoveAllShips() {
  // Stopping the loop here and starting it again below discards the wait in progress, so the next
  // ship comes a full new interval after the clearing.
  StopCoroutine("ShiGenerateFunction");
  std::vector<eng::GameObject*> ships;
  scene().FindGameObjectsWithTag("Ship", ships);
  for (eng::GameObject* s : ships)
    if (auto* sm = s->GetComponent<ShipMovement>()) sm->RemoveRaft();
  ChooseBoatSet();
  StartCoroutine("ShiGenerateFunction");
  if (GameManager* gm = GameManager::instance.get()) gm->SpeedGame();
}
