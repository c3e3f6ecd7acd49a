/*
 * Drives a level from setup through play to a win or a loss, and on to the next level or a second
 * try. SubtractPerson counts down the persons still needed and calls GameWon at zero; EndGame is
 * the losing end. Two latches, levelWon_ and levelLost_, let only one of the ends run until
 * ResetValues clears both or ContinueGame clears the loss. Other systems are reached through their
 * static instances, nearly all checked for null, so a scene may lack some of them.
 */
#include "game/core/GameManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/path/BezierPath.h"
#include "engine/render/ParticleSystem.h"
#include "game/analytics/Analytics.h"
#include "game/audio/SoundManager.h"
#include "game/core/GamePreferences.h"
#include "game/core/LevelProgression.h"
#include "game/dock/PersonGenerator.h"
#include "game/dock/Player.h"
#include "game/economy/ElementsUnlocks.h"
#include "game/ships/ObstacleGenerator.h"
#include "game/ships/ShipGenerator.h"
#include "game/ships/TimeController.h"
#include "game/ui/UIController.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
#include "game/util/ShrinkAway.h"

eng::Ref<GameManager> GameManager::instance;

namespace {

// The unlocker belongs to the current scene type, so it is looked up at each use rather than kept;
// null while no world or scene type is set.
ElementsUnlocks* currentUnlocker() {
  WorldGenerator* w = WorldGenerator::instance.get();
  if (!w || !w->currentSceneType) return nullptr;
  return w->currentSceneType->_elementUnlocker.get();
}

}  // namespace

void GameManager::fields(eng::Fields& f) {
  f("jump", jump);
  f("jumpBag", jumpBag);
  f("particle_ZipIndicator", particle_ZipIndicator);
  f("killZone", killZone, {.required = true});
  f("_bethierPath", _bethierPath, {.required = true});
  f("_obstaclePath", _obstaclePath);
  f("_planePath", _planePath);
  f("_planePath2", _planePath2);
  f("shipDestinations", shipDestinations, {.minCount = 1});
  f("endGameParticles", endGameParticles);
  f("killZone2", killZone2, {.required = true});
  f("killZone3", killZone3, {.required = true});
  f("particlePlayerSystemArrow", particlePlayerSystemArrow);
  f("jumpGroundZone", jumpGroundZone, {.required = true});
}

// GameWon passes "StartWinUI" to Invoke as a string, so a rename must be made in both places.
void GameManager::methods(eng::Methods& m) {
  m("CalculateProgressionLevel", &GameManager::CalculateProgressionLevel);
  m("CheckBonus", &GameManager::CheckBonus);
  m("StartGame", &GameManager::StartGame);
  m("SpeedGame", &GameManager::SpeedGame);
  m("SlowGame", &GameManager::SlowGame);
  m("SubtractPerson", &GameManager::SubtractPerson);
  m("GameWon", &GameManager::GameWon);
  m("StartWinUI", &GameManager::StartWinUI);
  m("EndGame", &GameManager::EndGame);
  m("ContinueGame", &GameManager::ContinueGame);
  m("ResetValues", &GameManager::ResetValues);
}

void GameManager::Awake() {
  instance = ref<GameManager>();
  eng::Engine& e = engine();
  e.time.targetFrameRate = 60;
  e.time.timeScale = 1;
  eng::KeyValueStore& store = GamePreferences::Store();
  // A store without this mark is wiped. The mark is written after DeleteAll, which would otherwise
  // take it along, and all of it happens before the saved level is read below.
  if (store.GetInt("Version5", 0) != 1) {
    store.DeleteAll();
    store.SetInt("Version5", 1);
    store.SetInt("ship1", 2);
  }
  CalculateProgressionLevel();
  // Needs the progression chosen just above; without one the count is 0.
  personToWinLevel = CurrentLevelProgression ? CurrentLevelProgression->personsInLevel : 0;
  CheckBonus();
  SpeedUpShips = true;
  // The level opens in the sped-up state that SpeedGame sets; SlowGame brings time back to 1.
  e.time.timeScale = 6;
}

// Awake has already set the count and the bonus flag shown here. Saved level 0, the first one,
// turns the tutorial on.
void GameManager::Start() {
  UIController* ui = UIController::instance.get();
  if (!ui) return;
  if (GamePreferences::GetLevel() == 0) ui->EnableTutorial();
  ui->SetPassengersLeft(personToWinLevel);
  ui->SetProgressIcon(isBonusLevel);
}

void GameManager::OnDestroy() {
  if (instance.raw() == this) instance.reset();
}

void GameManager::CalculateProgressionLevel() {
  LevelProgression* lp = LevelProgression::instance.get();
  // On this return the previous CurrentLevelProgression stays in place.
  if (!lp || lp->Levels.empty()) return;  // the scene loader refuses such data
  CurrentLevelProgression = lp->LevelFor(GamePreferences::GetLevel(), computedLevel_);
}

// Uses up bonusWon: one win gives one bonus level, and the next call goes back to a normal level
// and the normal jump sound.
void GameManager::CheckBonus() {
  SoundManager* sm = SoundManager::instance.get();
  if (bonusWon) {
    if (sm) sm->ReplaceSound(jumpBag, "Jump");
    bonusWon = false;
    isBonusLevel = true;
  } else {
    if (sm) sm->ReplaceSound(jump, "Jump");
    isBonusLevel = false;
  }
}

void GameManager::StartGame() { gameRunning = true; }

void GameManager::SpeedGame() {
  SpeedUpShips = true;
  engine().time.timeScale = 6;
}

void GameManager::SlowGame() {
  SpeedUpShips = false;
  engine().time.timeScale = 1;
}

// The first person of a level also starts the generators, except on a bonus level. With 3 persons
// needed, the third call brings the count to 0 and wins; a further call goes below 0, but the
// latch in GameWon stops a second win.
void GameManager::SubtractPerson() {
  personToWinLevel -= 1;
  if (!gameStarted) {
    gameStarted = true;
    if (!isBonusLevel)
      if (ElementsUnlocks* u = currentUnlocker()) u->StartAllGenerators();
  }
  if (UIController* ui = UIController::instance.get()) ui->RemovePassengersLeft(1);
  if (personToWinLevel <= 0) GameWon();
}

void GameManager::GameWon() {
  if (levelWon_ || levelLost_) return;
  levelWon_ = true;
  UIController* ui = UIController::instance.get();
  if (Analytics* a = Analytics::instance.get()) a->GameEndAnalytics(ui ? ui->inGameCointInt : 0);
  if (!isBonusLevel)
    if (ElementsUnlocks* u = currentUnlocker()) u->StopAllGenerators();
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlaySound("LevelCompleted");
  gameStarted = false;
  if (endGameParticles) {
    endGameParticles->gameObject().SetActive(true);
    endGameParticles->Play();
  }
  gameRunning = false;
  gameNotFinished = false;
  if (Player* p = Player::instance.get()) p->feverShipCount = 0;
  if (_bethierPath) _bethierPath->CalculatePoints();
  // The saved level moves on only in StartWinUI, so for this delay GetLevel still gives the level
  // just won.
  Invoke("StartWinUI", 1.5);
}

void GameManager::StartWinUI() {
  // Coins are worked out before AddLevel, while the saved level is still the one that was won.
  if (UIController* ui = UIController::instance.get()) ui->CalculateEndGameCoins();
  GamePreferences::AddLevel();
  GamePreferences::AddLevelWorld();
  GamePreferences::Store().checkpoint();  // a level's end: durable at once, the journal kept short
  engine().requestSave();
}

// Unlike a win, a loss never calls AddLevel, so the same level is played again.
void GameManager::EndGame() {
  if (levelWon_ || levelLost_) return;
  levelLost_ = true;
  gameStarted = false;
  gameRunning = false;
  gameNotFinished = false;
  UIController* ui = UIController::instance.get();
  if (Analytics* a = Analytics::instance.get()) a->GameEndAnalytics(ui ? ui->inGameCointInt : 0);
  if (ElementsUnlocks* u = currentUnlocker()) u->StopAllGenerators();
  if (ui) ui->LooseGame();
  GamePreferences::Store().checkpoint();  // a level's end: durable at once, the journal kept short
  engine().requestSave();
}

// Takes up a lost level where it stopped: personToWinLevel is left alone, so persons already
// counted stay counted. Clearing levelLost_ lets the level end again, and clearing gameStarted
// lets the next SubtractPerson start the generators again.
void GameManager::ContinueGame() {
  SpeedUpShips = false;
  engine().time.timeScale = 1;
  gameStarted = false;
  gameRunning = true;
  gameNotFinished = true;
  levelLost_ = false;
  if (ElementsUnlocks* u = currentUnlocker()) u->StopAllGenerators();
  ObstacleGenerator* og = ObstacleGenerator::instance.get();
  WorldGenerator* wg = WorldGenerator::instance.get();
  if (og) og->RemoveAllObstacles();
  if (wg && wg->isEmptying) {
    if (og) {
      og->RemoveAllObstacles();
      if (wg->usingLog)
        og->StartGeneartingObstacles(0);
      else if (wg->usingFish)
        og->StartGeneartingObstacles(1);
    }
  } else if (PersonGenerator* pg = PersonGenerator::instance.get()) {
    // The new crowd is sized by the persons still needed, not by the level's full number: after 7
    // of 10, that is 3.
    pg->GeneratePersons(true, personToWinLevel);
  }
  if (ShipGenerator* sg = ShipGenerator::instance.get()) sg->RemoveAllShips();
  // Kind 0 goes with the log and 1 with the fish; the log wins if both flags are set.
  if (wg && og && (wg->usingLog || wg->usingFish)) {
    og->RemoveAllObstacles();
    og->StartGeneartingObstacles(wg->usingLog ? 0 : 1);
  }
}

// Brings the crowd on the ground down to MaxGroundCrowd by shrinking away children from the front
// of the list. Only live objects count: at three over the limit, the first three live children go.
void GameManager::ThinGroundCrowd() {
  if (!jumpGroundZone) return;
  eng::Transform& zone = jumpGroundZone->transform;
  int crowd = 0;
  for (eng::Transform* c : zone.children()) crowd += c->gameObject().alive() ? 1 : 0;
  // Off the zone as they go, so that the level's end does not shrink them a second time.
  for (size_t i = 0; crowd > MaxGroundCrowd && i < zone.children().size();) {
    eng::GameObject& oldest = zone.children()[i]->gameObject();
    // Only a dead child moves the index on. A live one leaves the zone's list through SetParent,
    // so the next child slides into the same index.
    if (!oldest.alive()) {
      ++i;
      continue;
    }
    oldest.transform.SetParent(nullptr, true);
    ShrinkAway(engine().tweens, oldest, 0.15f);
    --crowd;
  }
}

// Sets up the next level, or the same one after a loss, in the running scene. The order matters:
// the progression gives the person count, CheckBonus settles isBonusLevel, and the UI shows both
// at the end. gameRunning is not touched; StartGame sets it.
void GameManager::ResetValues() {
  eng::Engine& e = engine();
  keyGenerated = false;
  keyCaptured = false;
  levelWon_ = false;
  levelLost_ = false;
  if (jumpGroundZone) {
    for (eng::Transform* child : jumpGroundZone->transform.children()) ShrinkAway(e.tweens, child->gameObject(), 0.15f);
  }
  if (Player* p = Player::instance.get()) p->RefreshTutorial();
  if (TimeController* tc = TimeController::instance.get()) tc->ResetTimeScale();
  UIController* ui = UIController::instance.get();
  if (ui) {
    ui->HideHand();
    ui->RemoveColliderTuorial();
  }
  // Reads the saved level again, which StartWinUI has moved on after a win.
  CalculateProgressionLevel();
  if (ui) ui->EndFever();
  // A level won while the fever ship was still in the jump area gets no exit to close the banner.
  if (ui) ui->CloseFeverRect();
  if (ObstacleGenerator* og = ObstacleGenerator::instance.get()) og->RemoveAllObstacles();
  personToWinLevel = CurrentLevelProgression ? CurrentLevelProgression->personsInLevel : 0;
  CheckBonus();
  ShipGenerator* sg = ShipGenerator::instance.get();
  if (sg) sg->GenerateNewBoats();
  allowJump = false;
  if (SoundManager* sm = SoundManager::instance.get()) sm->ResetPitch("Jump");
  gameNotFinished = true;
  if (sg) sg->StartGeneartingShips();
  WorldGenerator* wg = WorldGenerator::instance.get();
  if (wg) wg->GenerateScene();
  // Read after GenerateScene so that it follows the new world: no rotation when emptying,
  // otherwise a half turn about x, also when there is no WorldGenerator.
  if (particlePlayerSystemArrow)
    particlePlayerSystemArrow->transform.setLocalEulerAngles(wg && wg->isEmptying ? glm::vec3(0.f)
                                                                                   : glm::vec3(180.f, 0.f, 0.f));
  if (ui) {
    ui->SetPassengersLeft(personToWinLevel);
    ui->SetProgressIcon(isBonusLevel);
  }
}
