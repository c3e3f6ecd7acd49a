#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/Geometry.h"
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
    const glm::vec3 p = g->transform().GetChild(i)->localPosition();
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
  engine->input.setPointer(true, {270.f, 160.f});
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
  EXPECT_NEAR(front.transform.localScale().x, 0.3f, 1e-6);
  EXPECT_EQ(haptics.played(), std::vector<eng::HapticKind>{eng::HapticKind::MediumImpact});
  frames(1);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Jump"});
  frames(static_cast<int>(3 * pg()->timeNeededToJump * 60) + 2);
  EXPECT_NEAR(glm::length(front.transform.localPosition()), 0.f, 1e-4);  // landed on its seat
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
  // A tap first, so that this is a later hold, which sends at once (the very first hold of the
  // game has its own test below).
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

TEST_F(Dock, PassengersLeavingShipsLandOnTheDock) {
  startPlay();
  WorldGenerator::instance->isEmptying = true;
  GameManager* gm = GameManager::instance.get();
  gm->personToWinLevel = 1000;  // no win while the ships empty
  eng::GameObject* floorObj = engine->scene.Find("DockPlay/DockFloor");
  ASSERT_NE(floorObj, nullptr);
  auto* floor = floorObj->GetComponent<eng::BoxCollider>();
  ASSERT_NE(floor, nullptr);
  const eng::physics::Aabb deck = eng::physics::bounds(floor->worldShape());
  // Enough passengers that every landing spot (five across, two deep) is drawn, and more than
  // the dock keeps: the oldest shrink away, the newest stay.
  std::vector<eng::Ref<eng::GameObject>> sent;
  for (int ship = 0; ship < 12; ++ship) {
    ShipMovement& s = dockedShip();
    frames(1);
    for (size_t k = 0; k < s.pessengerPositions.size(); ++k) {
      eng::Transform& seat = s.pessengerPositions[k]->transform;
      if (seat.childCount() > 0) sent.push_back(seat.GetChild(0)->gameObject().ref());
      s.UnFillPosition();
      frames(2);
    }
    Player::instance->currentShipToJump.reset();
    engine->scene.Destroy(s.gameObject());
  }
  frames(240);  // landed, pushed, and settled
  const size_t kept = GameManager::MaxGroundCrowd;
  ASSERT_GT(sent.size(), kept);
  eng::Transform& zone = gm->jumpGroundZone->transform;
  ASSERT_EQ(zone.childCount(), static_cast<int>(kept));
  for (size_t i = 0; i < sent.size(); ++i) {
    const bool newest = i >= sent.size() - kept;
    ASSERT_EQ(static_cast<bool>(sent[i]), newest) << "passenger " << i << " of " << sent.size();
    if (newest) {
      EXPECT_EQ(sent[i]->transform.parent(), &zone);
    }
  }
  for (eng::Transform* t : zone.children()) {
    const glm::vec3 p = t->position();
    EXPECT_TRUE(p.x >= deck.min.x && p.x <= deck.max.x && p.z >= deck.min.z && p.z <= deck.max.z &&
                p.y >= deck.max.y - 0.05f)
        << t->gameObject().name << " at " << p.x << ", " << p.y << ", " << p.z;
  }
}

// The target is the latest ship still inside the jump area: a ship leaving hands it to the one
// that stays, the fever ship included, instead of leaving the area without a target.
TEST_F(Dock, TargetPassesToTheShipStillInTheArea) {
  startPlay();
  Player* p = Player::instance.get();
  GameManager* gm = GameManager::instance.get();
  auto make = [&](const char* tmpl) -> eng::GameObject& {
    eng::GameObject* t = engine->scene.FindTemplate(tmpl);
    return engine->scene.Instantiate(*t, glm::vec3(0, 0, -50), glm::quat(1, 0, 0, 0));
  };
  eng::GameObject& a = make("Ship_ship1_Big");
  eng::GameObject& b = make("Ship_ship1_Big");
  eng::GameObject& fever = make("FeverShip");
  auto box = [](eng::GameObject& o) -> eng::Collider& { return *o.GetComponent<eng::BoxCollider>(); };
  struct Step {
    eng::GameObject* ship;
    bool enters;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    eng::GameObject* target;
  };
  const Case cases[] = {
      {"the older ship leaves first", {{&a, true}, {&b, true}, {&a, false}}, &b},
      {"the target leaves first", {{&a, true}, {&b, true}, {&b, false}}, &a},
      {"the fever ship stays", {{&a, true}, {&fever, true}, {&a, false}}, &fever},
      {"the fever ship goes, the other stays", {{&a, true}, {&fever, true}, {&fever, false}}, &a},
      {"both leave", {{&a, true}, {&b, true}, {&a, false}, {&b, false}}, nullptr},
  };
  for (const Case& c : cases) {
    for (const Step& s : c.steps)
      s.enters ? p->OnTriggerEnter(box(*s.ship)) : p->OnTriggerExit(box(*s.ship));
    EXPECT_EQ(p->currentShipToJump.get(), c.target) << c.what;
    EXPECT_EQ(gm->particle_ZipIndicator->activeSelf(), c.target != nullptr) << c.what;
    if (c.target) {
      EXPECT_EQ(c.target->GetComponent<ShipMovement>()->model->material(), p->canHoldMaterial) << c.what;
      // A hold now boards the ship that stays.
      const int filled = c.target->GetComponent<ShipMovement>()->filledPostion;
      pg()->MovePerson();
      EXPECT_TRUE(gm->gameRunning) << c.what;
      EXPECT_EQ(c.target->GetComponent<ShipMovement>()->filledPostion, filled + 1) << c.what;
    }
    for (eng::GameObject* o : {&a, &b, &fever}) p->OnTriggerExit(box(*o));  // empty the area
  }
}

TEST_F(Dock, TutorialVeryFirstHoldEndsTheSlowMotion) {
  startPlay();
  Player* p = Player::instance.get();
  ASSERT_TRUE(p->tutorialOnForTest());
  ASSERT_FALSE(p->firstPlayForTest());  // no release yet: this hold starts on the timed repeat
  ASSERT_TRUE(until([&] { return static_cast<bool>(p->currentShipToJump); }, 4000));
  frames(8);
  ASSERT_NEAR(engine->time.timeScale, 0.3f, 1e-4);
  hold(true);
  frames(8);
  EXPECT_NEAR(engine->time.timeScale, 1.f, 1e-4);
  hold(false);
}

// A win or a loss stops play while the finger is still down; the release must still end the
// hold, or the next level's first passenger leaves late and jumps at a raised pitch.
TEST_F(Dock, ReleaseWhilePlayIsStoppedEndsTheHold) {
  startPlay();
  dockedShip();
  Player* p = Player::instance.get();
  GameManager* gm = GameManager::instance.get();
  hold(true);
  frames(1);
  hold(false);
  frames(1);
  audio.plays.clear();
  hold(true);
  frames(30);  // three passengers jump, each higher
  ASSERT_TRUE(p->buttonPressed);
  const float basePitch = audio.plays.front().pitch;
  ASSERT_GT(audio.plays.back().pitch, basePitch);
  gm->gameRunning = false;  // as the win does
  frames(5);
  hold(false);
  frames(1);
  EXPECT_TRUE(p->firstPlayForTest());
  EXPECT_FALSE(p->buttonPressed);
  EXPECT_EQ(pg()->timerJumpReseter, 0.f);
  // The next level: the first passenger of the next hold leaves at once, at the base pitch.
  gm->StartGame();
  audio.plays.clear();
  const int before = pg()->transform().childCount() + pg()->personsInLevel;
  hold(true);
  frames(1);
  EXPECT_EQ(pg()->transform().childCount() + pg()->personsInLevel, before - 1);
  frames(1);
  ASSERT_FALSE(audio.plays.empty());
  EXPECT_EQ(audio.plays.front().source, "Jump");
  EXPECT_FLOAT_EQ(audio.plays.front().pitch, basePitch);
  hold(false);
}

TEST_F(Dock, ABoardingJumpStretchesTheBodyAndTheLandingSquashesIt) {
  startPlay();
  ShipMovement& s = dockedShip();
  eng::GameObject& front = pg()->transform().GetChild(0)->gameObject();
  eng::Transform* body = front.transform.Find("Body");
  ASSERT_NE(body, nullptr);
  pg()->MovePerson();
  const int flight = static_cast<int>(3 * pg()->timeNeededToJump * 60);  // frames in the air
  frames(flight / 2);
  EXPECT_GT(body->localScale().y, 1.1f) << "tall and thin in the air";
  EXPECT_LT(body->localScale().x, 0.95f);
  frames(flight - flight / 2 + 3);
  ASSERT_EQ(front.transform.parent(), &s.pessengerPositions[0]->transform);
  EXPECT_LT(body->localScale().y, 0.95f) << "flattened as it lands";
  frames(30);
  EXPECT_NEAR(body->localScale().y, 1.f, 1e-3) << "and back to its shape";
  EXPECT_NEAR(front.transform.localScale().x, 0.3f, 1e-6) << "the rider's own scale is untouched";
}

// The first level teaches: a hold over empty water waits, and the ship that comes is boarded
// by that same hold. From the second level on the same hold sends a passenger to fall in.
TEST_F(Dock, TutorialHoldOverEmptyWaterWaitsForTheShip) {
  frames(2);
  ShipGenerator::instance->StopCoroutine("ShiGenerateFunction");
  std::vector<eng::GameObject*> ships;
  engine->scene.FindGameObjectsWithTag("Ship", ships);
  for (auto* o : ships) engine->scene.Destroy(*o);
  pressStart();
  ASSERT_TRUE(UIController::instance->_storePanel->activeSelf());
  GameManager::instance->SlowGame();
  GameManager::instance->allowJump = true;
  PersonGenerator* g = pg();
  const int before = g->transform().childCount() + g->personsInLevel;
  hold(true);
  frames(120);  // several jump intervals
  EXPECT_EQ(g->transform().childCount() + g->personsInLevel, before);
  EXPECT_TRUE(GameManager::instance->gameRunning);
  EXPECT_FALSE(UIController::instance->_storePanel->activeSelf());  // the first hold still hides the strip
  dockedShip();
  frames(static_cast<int>(g->timeNeededToJump * 60) + 2);
  EXPECT_EQ(g->transform().childCount() + g->personsInLevel, before - 1);
  EXPECT_TRUE(GameManager::instance->gameRunning);
  hold(false);
}

TEST_F(Later, HoldOverEmptyWaterSendsAPassengerToFallIn) {
  frames(2);
  ShipGenerator::instance->StopCoroutine("ShiGenerateFunction");
  std::vector<eng::GameObject*> ships;
  engine->scene.FindGameObjectsWithTag("Ship", ships);
  for (auto* o : ships) engine->scene.Destroy(*o);
  startPlay();
  hold(true);
  frames(static_cast<int>(pg()->timeNeededToJump * 60) + 2);
  EXPECT_FALSE(GameManager::instance->gameRunning);  // a miss stops input at once
  hold(false);
}
