#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProgression.h"
#include "game/dock/PersonGenerator.h"
#include "game/ui/UIController.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

struct FreshStart : GameFixture {};

struct StoredProgress : GameFixture {
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("level", 3);
    store.SetInt("coinsInGame", 120);
  }
};

struct OldLayout : GameFixture {
  void Prepare() override {
    store.SetInt("Version5", 4);
    store.SetInt("level", 9);
    store.SetInt("coinsInGame", 500);
  }
};

}  // namespace

TEST_F(FreshStart, WipeStoresMarkerAndFirstBoatAndStartsFastWithTutorial) {
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(store.GetInt("Version5"), 1);
  EXPECT_EQ(store.GetInt("ship1"), 2);
  EXPECT_EQ(engine->time.timeScale, 6.f);
  EXPECT_TRUE(gm->SpeedUpShips);
  EXPECT_EQ(gm->personToWinLevel, LevelProgression::instance->Levels[0].personsInLevel);
  EXPECT_EQ(gm->CurrentLevelProgression, &LevelProgression::instance->Levels[0]);
  frames(1);
  UIController* ui = UIController::instance.get();
  EXPECT_TRUE(ui->tutorialCollider->activeSelf());  // first level: the tutorial trigger is on
  EXPECT_EQ(ui->inGamePassengers, gm->personToWinLevel);
  // Fast motion lasts until the first ship reaches the slow-down zone, home screen or not.
  ASSERT_TRUE(until([&] { return !gm->SpeedUpShips; }));
  EXPECT_FLOAT_EQ(engine->time.timeScale, 1.f);
  EXPECT_FALSE(gm->gameRunning);
}

TEST_F(OldLayout, AnyOtherMarkerEmptiesTheStore) {
  EXPECT_FALSE(store.HasKey("level"));
  EXPECT_FALSE(store.HasKey("coinsInGame"));
  EXPECT_EQ(store.GetInt("Version5"), 1);
}

TEST_F(StoredProgress, MarkerKeepsTheStore) {
  EXPECT_EQ(store.GetInt("level"), 3);
  EXPECT_EQ(store.GetInt("coinsInGame"), 120);
  EXPECT_FALSE(store.HasKey("ship1"));  // no wipe, so nothing rewritten
  EXPECT_EQ(GameManager::instance->CurrentLevelProgression, &LevelProgression::instance->Levels[3]);
  frames(1);
  EXPECT_FALSE(UIController::instance->tutorialCollider->activeSelf());
}

TEST_F(StoredProgress, WinSoundsAtOnceAndAdvancesTheLevelOnceAfterOneAndAHalfSeconds) {
  GameManager* gm = GameManager::instance.get();
  frames(1);
  gm->StartGame();
  const int quota = gm->personToWinLevel;
  gm->SlowGame();  // normal speed, so that 1.5 s of game time is 90 frames
  for (int i = 0; i < quota; ++i) gm->SubtractPerson();
  EXPECT_EQ(plays("LevelCompleted"), 1);
  EXPECT_TRUE(gm->endGameParticles->gameObject().activeSelf());
  EXPECT_TRUE(gm->endGameParticles->isPlaying());
  EXPECT_FALSE(gm->gameRunning);
  EXPECT_FALSE(gm->gameNotFinished);
  const double wonAt = engine->time.time;
  // A passenger counted after the win (a coin passenger landing late) must not win twice.
  gm->SubtractPerson();
  ASSERT_TRUE(until([&] { return engine->time.time - wonAt >= 1.45; }));
  EXPECT_EQ(store.GetInt("level"), 3);
  EXPECT_EQ(store.checkpoints(), 0);
  frames(10);
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_EQ(store.GetInt("levelWorld"), 1);
  EXPECT_EQ(store.checkpoints(), 1);  // the save's journal is folded in at a level's end
  EXPECT_EQ(store.GetInt("coinsInGame"), 120);  // no coins were earned by boarding here
  frames(300);
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_EQ(plays("LevelCompleted"), 1);
}

TEST_F(StoredProgress, LossStopsPlayAndShowsTheLoseScreen) {
  GameManager* gm = GameManager::instance.get();
  frames(1);
  gm->StartGame();
  gm->EndGame();
  EXPECT_EQ(store.checkpoints(), 1);
  EXPECT_FALSE(gm->gameRunning);
  EXPECT_FALSE(gm->gameNotFinished);
  EXPECT_TRUE(UIController::instance->endGamePanel->activeSelf());
  frames(200);
  EXPECT_EQ(store.GetInt("level"), 3);
}

TEST_F(StoredProgress, ContinueRebuildsTheQueueForTheMissingPassengersAndSpeedsUp) {
  GameManager* gm = GameManager::instance.get();
  PersonGenerator* pg = PersonGenerator::instance.get();
  frames(2);
  gm->StartGame();
  const int queue = pg->intialPessengerCount;
  struct Case {
    int stillNeeded, queueAfter, following;
  };
  for (const Case c : {Case{7, 7, 0}, Case{queue + 5, queue, 5}}) {
    gm->EndGame();
    gm->personToWinLevel = c.stillNeeded;
    gm->ContinueGame();
    frames(1);  // the old queue goes at the end of the frame
    EXPECT_EQ(pg->transform().childCount(), c.queueAfter);
    EXPECT_EQ(pg->personsInLevel, c.following);
    EXPECT_EQ(gm->personToWinLevel, c.stillNeeded);
    EXPECT_TRUE(gm->gameRunning);
    EXPECT_TRUE(gm->gameNotFinished);
    EXPECT_EQ(engine->time.timeScale, 6.f);  // through RemoveAllShips
    EXPECT_TRUE(gm->SpeedUpShips);
  }
}

TEST_F(StoredProgress, ResetValuesPreparesTheNextLevel) {
  GameManager* gm = GameManager::instance.get();
  frames(2);
  gm->keyGenerated = gm->keyCaptured = true;
  gm->allowJump = true;
  gm->gameNotFinished = false;
  eng::GameObject& left = engine->scene.CreateObject("LeftOnDock", &gm->jumpGroundZone->transform);
  eng::Ref<eng::GameObject> leftRef = left.ref();
  store.SetInt("level", 4);
  SoundManager::instance->Find("Jump")->pitch = 2.f;
  gm->ResetValues();
  EXPECT_FALSE(gm->keyGenerated);
  EXPECT_FALSE(gm->keyCaptured);
  EXPECT_FALSE(gm->allowJump);
  EXPECT_TRUE(gm->gameNotFinished);
  EXPECT_FALSE(gm->gameRunning);  // play starts when the camera move ends
  EXPECT_EQ(gm->CurrentLevelProgression, &LevelProgression::instance->Levels[4]);
  EXPECT_EQ(gm->personToWinLevel, LevelProgression::instance->Levels[4].personsInLevel);
  EXPECT_FLOAT_EQ(SoundManager::instance->Find("Jump")->pitch, 1.f);
  EXPECT_EQ(UIController::instance->inGamePassengers, gm->personToWinLevel);
  EXPECT_FALSE(UIController::instance->tutorialCollider->activeSelf());
  const glm::quat q = gm->particlePlayerSystemArrow->transform.localRotation();
  EXPECT_NEAR(std::abs(glm::dot(q, eng::QuatFromEuler({180.f, 0.f, 0.f}))), 1.f, 1e-5);
  // Passengers left on the dock shrink away in 0.15 s and are gone.
  frames(12);
  EXPECT_FALSE(leftRef);
}

TEST_F(StoredProgress, BonusLevelSwapsTheJumpClipUntilTheNextCheck) {
  GameManager* gm = GameManager::instance.get();
  gm->bonusWon = true;
  gm->CheckBonus();
  EXPECT_TRUE(gm->isBonusLevel);
  EXPECT_FALSE(gm->bonusWon);
  EXPECT_EQ(SoundManager::instance->Find("Jump")->clip, gm->jumpBag);
  gm->CheckBonus();
  EXPECT_FALSE(gm->isBonusLevel);
  EXPECT_EQ(SoundManager::instance->Find("Jump")->clip, gm->jump);
}

// A level ends once. On a bonus level a struck passenger ends the level a while after its jump,
// so its loss can come after the win; and a missed coin passenger still counts after a loss.
TEST_F(StoredProgress, ALevelEndsOnceWonOrLost) {
  GameManager* gm = GameManager::instance.get();
  UIController* ui = UIController::instance.get();
  frames(1);
  gm->bonusWon = true;
  gm->CheckBonus();
  gm->StartGame();
  gm->SlowGame();
  const int quota = gm->personToWinLevel;
  for (int i = 0; i < quota; ++i) gm->SubtractPerson();
  gm->EndGame();  // the struck passenger's fall ends after the win
  EXPECT_FALSE(ui->endGamePanel->activeSelf());
  frames(100);
  EXPECT_TRUE(ui->winGamePanel->activeSelf());
  EXPECT_FALSE(ui->endGamePanel->activeSelf());
  EXPECT_EQ(store.GetInt("level"), 4);
  ui->winGamePanel->SetActive(false);  // as the next-level button does
  // The next level lost first: a count that reaches the quota afterwards wins nothing.
  gm->ResetValues();
  gm->StartGame();
  gm->EndGame();
  EXPECT_TRUE(ui->endGamePanel->activeSelf());
  const int left = gm->personToWinLevel;
  for (int i = 0; i < left; ++i) gm->SubtractPerson();
  frames(100);
  EXPECT_FALSE(ui->winGamePanel->activeSelf());
  EXPECT_EQ(plays("LevelCompleted"), 1);
  EXPECT_EQ(store.GetInt("level"), 4);
  // A continue opens the level again: it can then be won.
  gm->ContinueGame();
  gm->personToWinLevel = 1;
  gm->SubtractPerson();
  EXPECT_EQ(plays("LevelCompleted"), 2);
}
