#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/core/LevelProgression.h"
#include "game/dock/PassengerAnimation.h"
#include "game/dock/PersonGenerator.h"
#include "game/dock/Player.h"
#include "game/ships/ObstacleMovement.h"
#include "game/ships/ShipGenerator.h"
#include "game/ships/ShipMovement.h"
#include "game/ui/UIController.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

struct Dock : GameFixture {
  PersonGenerator* pg() { return PersonGenerator::instance.get(); }
  // Play running at normal speed, the way a level is after its first ship has come.
  void startPlay() {
    frames(2);
    GameManager::instance->StartGame();
    GameManager::instance->SlowGame();
    GameManager::instance->allowJump = true;
  }
  ShipMovement& dockedShip() {
    eng::GameObject* t = engine->scene.FindTemplate("Ship_ship1_Big");
    eng::GameObject& o = engine->scene.Instantiate(*t, glm::vec3(0, 0, -50), glm::quat(1, 0, 0, 0));
    Player::instance->currentShipToJump = o.ref();
    return *o.GetComponent<ShipMovement>();
  }
};

struct Later : Dock {
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("level", 2);
  }
};

}  // namespace

TEST_F(Dock, QueueLayoutBendsAtTheCorner) {
  frames(1);
  PersonGenerator* g = pg();
  ASSERT_EQ(g->transform().childCount(), g->intialPessengerCount);
  const float o = g->personOffset;
  const int c = g->turnAtNumber;
  for (int i = 0; i < g->intialPessengerCount; ++i) {
    const glm::vec3 p = g->transform().GetChild(i)->localPosition;
    if (i <= c) {
      EXPECT_NEAR(p.x, -o * i, 1e-4) << i;
      EXPECT_NEAR(p.z, 0, 1e-4) << i;
    } else {
      EXPECT_NEAR(p.x, -o * c, 1e-4) << i;
      EXPECT_NEAR(p.z, o * (i - c), 1e-4) << i;
    }
  }
  // Stage heights where the world scene has a stage.
  eng::GameObject& st = engine->scene.CreateObject("Stage");
  SceneType& type = st.AddComponent<SceneType>();
  type.stageForPassengers = true;
  WorldGenerator::instance->currentSceneType = type.ref<SceneType>();
  const float expect[] = {1.76f, 1.76f, 1.76f, 1.76f, 1.76f, 1.69f, 0.58f, 1.0f};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(g->QueuePosition(i, 1.0f).y, expect[i], 1e-5) << i;
}

TEST_F(Dock, QuotaAndQueueAndTemplateCycle) {
  frames(1);
  PersonGenerator* g = pg();
  GameManager* gm = GameManager::instance.get();
  EXPECT_EQ(g->personsInLevel, gm->CurrentLevelProgression->personsInLevel - g->intialPessengerCount);
  // Without bought characters only the two basic characters appear and the cycle stays at 0.
  EXPECT_EQ(g->personToGenerate.size(), 2u);
  EXPECT_EQ(g->newPersonLooopForTest(), 0);
  // A bought character of this world joins; one of another world does not.
  LevelProgression* lp = LevelProgression::instance.get();
  Skins* fisher = lp->characterSkins[2].get();  // world 0
  Skins* diver = lp->characterSkins[5].get();   // world 1
  fisher->skinStatus = diver->skinStatus = SkinSatus::active;
  fisher->upgradeLevel = 3;
  g->UnlockNewCharacters();
  ASSERT_EQ(g->personToGenerate.size(), 3u);
  EXPECT_EQ(g->personToGenerate[2].get(), fisher->skinTemplate.get());
  const int c = fisher->coinValue;
  EXPECT_EQ(fisher->skinTemplate->GetComponent<PassengerAnimation>()->coinValue, c + (c * 2) / 2);
  // The cycle: one basic character, then n - 1 bought ones.
  g->GeneratePersons(true, 6);
  frames(1);
  std::vector<bool> bought;
  for (eng::Transform* t : g->transform().children())
    bought.push_back(t->gameObject().name.rfind("Passenger_Fisher", 0) == 0);
  EXPECT_EQ(bought, (std::vector<bool>{false, true, true, false, true, true}));
}

TEST_F(Dock, HoldSendsOneAtOnceThenOnePerInterval) {
  startPlay();
  dockedShip();
  PersonGenerator* g = pg();
  Player* p = Player::instance.get();
  // The first hold after the scene loads starts on the timed repeat.
  const float T = g->timeNeededToJump;
  const int before = g->transform().childCount() + g->personsInLevel;
  hold(true);
  const int framesPerT = static_cast<int>(T * 60);
  frames(framesPerT);
  EXPECT_EQ(g->transform().childCount() + g->personsInLevel, before);
  frames(2);
  EXPECT_EQ(g->transform().childCount() + g->personsInLevel, before - 1);
  hold(false);
  frames(1);
  EXPECT_TRUE(p->firstPlayForTest());
  // Later holds send at once: a hold of 2.5 T sends three.
  hold(true);
  frames(static_cast<int>(2.5f * T * 60));
  hold(false);
  frames(1);
  EXPECT_EQ(g->transform().childCount() + g->personsInLevel, before - 4);
}

TEST_F(Dock, HoldOverTheHudOrBeforeTheFirstShipSendsNobody) {
  frames(2);
  // No ship comes in this test.
  ShipGenerator::instance->StopCoroutine("ShiGenerateFunction");
  std::vector<eng::GameObject*> ships;
  engine->scene.FindGameObjectsWithTag("Ship", ships);
  for (auto* o : ships) engine->scene.Destroy(*o);
  GameManager::instance->StartGame();
  PersonGenerator* g = pg();
  const int before = g->transform().childCount();
  hold(true);
  frames(60);  // allowJump is false until a ship has come
  EXPECT_EQ(g->transform().childCount(), before);
  hold(false);
  frames(1);
  GameManager::instance->allowJump = true;
  // Over the resume button of the home screen, which play keeps running behind.
  UIController::instance->HomeButton();
  engine->input.setPointer(true, {270.f, 400.f});
  frames(30);
  EXPECT_TRUE(engine->input.pointerOverUI);
  EXPECT_EQ(g->transform().childCount(), before);
}

TEST_F(Dock, MissFallsIntoTheWaterAndLosesAfterOneSecond) {
  startPlay();
  GameManager* gm = GameManager::instance.get();
  PersonGenerator* g = pg();
  haptics.clear();
  audio.plays.clear();
  const float T = g->timeNeededToJump;
  g->MovePerson();  // nobody in the jump area
  EXPECT_FALSE(gm->gameRunning);  // input stops at once
  const int splashAt = static_cast<int>(4 * T * 60);
  frames(splashAt - 2);
  EXPECT_EQ(plays("Splash"), 0);
  frames(4);
  EXPECT_EQ(plays("Splash"), 1);
  EXPECT_EQ(haptics.played(), std::vector<eng::HapticKind>{eng::HapticKind::HeavyImpact});
  EXPECT_TRUE(gm->gameNotFinished);
  frames(56);
  EXPECT_TRUE(gm->gameNotFinished);
  frames(4);
  EXPECT_FALSE(gm->gameNotFinished);
  EXPECT_TRUE(UIController::instance->endGamePanel->activeSelf());
}

TEST_F(Dock, BoardingCountsEarnsAndRidesTheSeat) {
  startPlay();
  GameManager* gm = GameManager::instance.get();
  UIController* ui = UIController::instance.get();
  ShipMovement& s = dockedShip();
  haptics.clear();
  audio.plays.clear();
  const int quota = gm->personToWinLevel;
  eng::GameObject& front = pg()->transform().GetChild(0)->gameObject();
  const int coin = front.GetComponent<PassengerAnimation>()->coinValue;
  pg()->MovePerson();
  EXPECT_EQ(gm->personToWinLevel, quota - 1);  // counted at the start of the jump
  EXPECT_EQ(ui->inGameCointInt, coin);
  EXPECT_EQ(s.filledPostion, 1);
  EXPECT_EQ(front.transform.parent(), &s.pessengerPositions[0]->transform);
  EXPECT_NEAR(front.transform.localScale.x, 0.3f, 1e-6);
  EXPECT_EQ(haptics.played(), std::vector<eng::HapticKind>{eng::HapticKind::MediumImpact});
  frames(1);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Jump"});
  frames(static_cast<int>(3 * pg()->timeNeededToJump * 60) + 2);
  EXPECT_NEAR(glm::length(front.transform.localPosition), 0.f, 1e-4);  // landed on its seat
  EXPECT_TRUE(gm->gameRunning);
}

TEST_F(Dock, HitWinsOverAShipAndLosesAfterBothJumps) {
  startPlay();
  GameManager* gm = GameManager::instance.get();
  dockedShip();
  eng::GameObject& log = engine->scene.CreateObject("Log");
  log.tag = "Obstacle";
  log.AddComponent<ObstacleMovement>();
  Player::instance->activeObstacle = log.ref();
  haptics.clear();
  const float T = pg()->timeNeededToJump;
  const int quota = gm->personToWinLevel;
  pg()->MovePerson();
  EXPECT_EQ(gm->personToWinLevel, quota);  // a hit does not count
  EXPECT_FALSE(gm->gameRunning);
  frames(static_cast<int>(6 * T * 60) + 3);
  EXPECT_EQ(haptics.played(), std::vector<eng::HapticKind>{eng::HapticKind::Failure});
  EXPECT_EQ(plays("Splash"), 1);
  EXPECT_TRUE(gm->gameNotFinished);
  frames(62);
  EXPECT_FALSE(gm->gameNotFinished);
}

TEST_F(Dock, NoHapticsWhenVibrationIsOff) {
  store.SetInt("vibration", 0);
  startPlay();
  dockedShip();
  haptics.clear();
  pg()->MovePerson();
  Player::instance->currentShipToJump.reset();
  pg()->MovePerson();
  frames(120);
  EXPECT_TRUE(haptics.played().empty());
}

TEST_F(Dock, EmptyingLevelSendsSeatedPassengersToTheDock) {
  startPlay();
  WorldGenerator::instance->isEmptying = true;
  ShipMovement& s = dockedShip();
  frames(1);  // the ship's first run seats its passengers
  const int seats = static_cast<int>(s.pessengerPositions.size());
  for (auto& seat : s.pessengerPositions) ASSERT_EQ(seat->transform.childCount(), 1);
  GameManager* gm = GameManager::instance.get();
  const int quota = gm->personToWinLevel;
  Player* p = Player::instance.get();
  // The first hold after load waits; release, then hold: one leaves at once, then one per T.
  hold(true);
  frames(1);
  hold(false);
  frames(1);
  hold(true);
  frames(1);
  EXPECT_EQ(s.positionsUnfilledForTest(), 1);
  EXPECT_EQ(gm->personToWinLevel, quota - 1);
  frames(static_cast<int>(pg()->timeNeededToJump * 60 * (seats - 1)) + 4 * seats);
  hold(false);
  EXPECT_EQ(s.positionsUnfilledForTest(), seats);
  EXPECT_EQ(p->feverShipCount, 1);  // an emptied ship counts like a full one
  frames(60);
  EXPECT_EQ(gm->jumpGroundZone->transform.childCount(), seats);
}

TEST_F(Dock, TutorialSlowsTimeWhileAShipIsInReach) {
  startPlay();
  Player* p = Player::instance.get();
  ASSERT_TRUE(p->tutorialOnForTest());
  // A tap first: the first hold after load runs on the timed repeat and would not end the slow
  // motion; later holds do.
  hold(true);
  frames(1);
  hold(false);
  frames(1);
  // A ship entering the jump area on the first level slows time to 0.3 in 0.1 s of real time.
  ASSERT_TRUE(until([&] { return static_cast<bool>(p->currentShipToJump); }, 4000));
  frames(8);
  EXPECT_NEAR(engine->time.timeScale, 0.3f, 1e-4);
  hold(true);
  frames(8);
  EXPECT_NEAR(engine->time.timeScale, 1.f, 1e-4);
  hold(false);
}

TEST_F(Later, NoTutorialAfterTheFirstLevel) {
  startPlay();
  Player* p = Player::instance.get();
  EXPECT_FALSE(p->tutorialOnForTest());
  ASSERT_TRUE(until([&] { return static_cast<bool>(p->currentShipToJump); }, 4000));
  frames(8);
  EXPECT_FLOAT_EQ(engine->time.timeScale, 1.f);
}
