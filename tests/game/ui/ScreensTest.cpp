#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVariables.h"
#include "game/dock/Player.h"
#include "game/ui/UIController.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

struct Screens : GameFixture {
  void winNow() {
    GameManager* gm = GameManager::instance.get();
    gm->StartGame();
    gm->SlowGame();
    while (gm->personToWinLevel > 0) gm->SubtractPerson();
    ASSERT_TRUE(until([&] { return UIController::instance->winGamePanel->activeSelf(); }, 300));
  }
};

struct FifthLevel : Screens {
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("level", 5);
    store.SetInt("hammers", 1);
  }
};

}  // namespace

TEST_F(Screens, WinBanksCoinsAndNextGoesOnToTheNextLevel) {
  frames(2);
  pressStart();
  UIController* ui = UIController::instance.get();
  ui->AddInGameCoins(7);
  winNow();
  EXPECT_EQ(ui->winCoinsText->text, "+0 <sprite=0>");  // the count of the level's coins starts
  EXPECT_EQ(store.GetInt("coinsInGame"), 7);
  EXPECT_EQ(ui->inGameCointInt, 0);
  EXPECT_FALSE(ui->inGamePnael->activeSelf());
  EXPECT_FALSE(store.HasKey("isreviewed"));  // level index 0
  // The balance shows what was there before; the stars wait to pop in.
  EXPECT_EQ(ui->winBalanceText->text, "0");
  EXPECT_EQ(ui->worldProgressText->text, "WORLD 1: 0/18 WINS");
  for (auto& star : ui->winStars) EXPECT_EQ(star->transform.localScale(), glm::vec3(0.f));
  frames(90);  // about a second of counting
  EXPECT_EQ(ui->winCoinsText->text, "+7 <sprite=0>");
  for (auto& star : ui->winStars) EXPECT_EQ(star->transform.localScale(), glm::vec3(1.f));
  // Then a coin flies into the balance (from 1.15 s), which counts up to the new total.
  EXPECT_NE(ui->winGamePanel->transform.Find("WinCoin(Clone)"), nullptr);
  frames(60);
  EXPECT_EQ(ui->winBalanceText->text, "7");
  EXPECT_EQ(ui->winGamePanel->transform.Find("WinCoin(Clone)"), nullptr);
  ASSERT_EQ(store.GetInt("level"), 1);
  analytics.clear();
  engine->input.pressButton("Canvas/WinPanel/ContinueGroup/ContinueButton");
  frames(1);
  EXPECT_FALSE(ui->winGamePanel->activeSelf());
  EXPECT_TRUE(ui->inGamePnael->activeSelf());
  ASSERT_FALSE(analytics.events().empty());
  EXPECT_EQ(analytics.events().back().name, "level_start");
  EXPECT_EQ(std::get<int>(analytics.events().back().params[4].value), 2);  // level number 2
  ASSERT_TRUE(until([&] { return GameManager::instance->gameRunning; }, 300));
  EXPECT_EQ(ui->inGamePassengers, GameManager::instance->personToWinLevel);
}

TEST_F(FifthLevel, ReviewFlagAndKeysAtAWin) {
  frames(2);
  pressStart();
  GameManager::instance->keyCaptured = true;
  UIController::instance->AddHammerCount(1);
  winNow();
  EXPECT_EQ(store.GetInt("isreviewed"), 1);
  EXPECT_EQ(store.GetInt("hammers"), 2);
  // The HUD's and the win screen's slots show the keys of this run.
  UIController* ui = UIController::instance.get();
  for (auto* row : {&ui->inGamePanelKeys, &ui->winGameKeys}) {
    EXPECT_TRUE((*row)[0]->transform.GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE((*row)[1]->transform.GetChild(0)->gameObject().activeSelf());
    EXPECT_FALSE((*row)[2]->transform.GetChild(0)->gameObject().activeSelf());
  }
}

TEST_F(Screens, LoseScreenDimsContinueAndTryAgainReloads) {
  frames(2);
  pressStart();
  GameManager::instance->EndGame();
  UIController* ui = UIController::instance.get();
  EXPECT_TRUE(ui->endGamePanel->activeSelf());
  EXPECT_FALSE(ui->continuGameBtn->interactable);
  for (int i = 0; i < 2; ++i) {
    for (const auto& c : ui->continuGameBtn->transform().GetChild(i)->gameObject().components()) {
      if (auto* g = dynamic_cast<eng::Graphic*>(c.get())) {
        EXPECT_FLOAT_EQ(g->alpha(), 0.4f);
      }
    }
  }
  EXPECT_TRUE(ui->restartGameBtnContinue->activeSelf());
  ui->AddInGameCoins(5);
  eng::Ref<GameManager> before = GameManager::instance;
  eng::Ref<GlobalVariables> globals = GlobalVariables::instance;
  engine->input.pressButton("Canvas/LosePanel/SkipButton");
  frames(1);
  EXPECT_FALSE(before);  // the scene was loaded anew
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GlobalVariables::instance, globals);  // the survivor is the same object
  EXPECT_TRUE(GlobalVariables::instance->fromRestart);  // carried across the reload
  EXPECT_EQ(store.GetInt("isZipLine", -1), 0);
  frames(2);
  EXPECT_FALSE(GlobalVariables::instance->fromRestart);  // read and cleared by the world generator
  EXPECT_TRUE(UIController::instance->MainGamePanel->activeSelf());
  EXPECT_EQ(UIController::instance->inGameCointInt, 0);  // the lost level's coins are gone
  EXPECT_EQ(store.GetInt("coinsInGame"), 0);
}

namespace {

struct EighteenWins : Screens {
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("level", 30);
    store.SetInt("levelWorld", 18);
    store.SetInt("coinsInGame", 12345);
  }
};

}  // namespace

TEST_F(EighteenWins, TravelIsOfferedAndCostsEveryCoin) {
  frames(2);
  pressStart();
  winNow();
  UIController* ui = UIController::instance.get();
  EXPECT_TRUE(ui->travelGame->activeSelf());
  EXPECT_FALSE(ui->continueGame->activeSelf());
  EXPECT_TRUE(ui->world1to2->activeSelf());
  EXPECT_FALSE(ui->world2to3->activeSelf());
  const int total = store.GetInt("coinsInGame");
  EXPECT_EQ(ui->travelCost->text, "$" + std::to_string(total) + " <sprite=0>");  // in full, not abbreviated
  engine->input.pressButton("Canvas/WinPanel/TravelGroup/TravelButton");
  frames(1);
  EXPECT_FALSE(ui->_travelBtn->interactable);
  EXPECT_EQ(store.GetInt("world"), 1);
  EXPECT_EQ(store.GetInt("levelWorld"), 0);
  EXPECT_EQ(store.GetInt("coinsInGame"), 0);
  // The boat sails for a second, then the next level comes in the new world's scene.
  ASSERT_TRUE(until([&] { return !ui->winGamePanel->activeSelf(); }, 200));
  ASSERT_TRUE(until([&] { return WorldGenerator::instance->currentSceneType->gameObject().name == "Scene_World1(Clone)"; }, 10));
}

TEST_F(Screens, HudHomeButtonShowsTheHomeScreenWithResumeWhilePlayGoesOn) {
  frames(2);
  pressStart();
  UIController* ui = UIController::instance.get();
  engine->input.pressButton("Canvas/HudPanel/HomeButton");
  frames(1);
  EXPECT_TRUE(ui->MainGamePanel->activeSelf());
  EXPECT_FALSE(ui->inGamePnael->activeSelf());
  EXPECT_TRUE(ui->resumeGameBtn->activeSelf());
  EXPECT_FALSE(ui->startGameBtn->activeSelf());
  EXPECT_TRUE(GameManager::instance->gameRunning);
  engine->input.pressButton("Canvas/HomePanel/ResumeButton");
  frames(1);
  EXPECT_TRUE(ui->inGamePnael->activeSelf());
  // The home screen shows the level too.
  EXPECT_EQ(engine->scene.Find("Canvas/HomePanel/LevelPill/Level")->GetComponent<eng::Text>()->text, "LEVEL 1");
}

// A boarding pops what it earned over the ship, which then flies to the level's counter.
TEST_F(Screens, BoardingPopsItsCoinsAtTheShip) {
  frames(2);
  pressStart();
  UIController* ui = UIController::instance.get();
  const glm::vec3 ship = Player::instance->transform().position();
  ui->AddBoardingCoins(3, ship);
  EXPECT_EQ(ui->inGameCointInt, 3);
  eng::Transform* pop = ui->inGamePnael->transform.Find("CoinPop(Clone)");
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->gameObject().GetComponentInChildren<eng::Text>()->text, "+3 <sprite=0>");
  const glm::vec2 at = pop->gameObject().GetComponent<eng::RectTransform>()->screenRect().center();
  const glm::vec3 p = eng::Camera::main(engine->scene)->WorldToScreenPoint(ship, engine->ui.screenSize());
  EXPECT_NEAR(at.x, p.x, 1.f);
  EXPECT_NEAR(at.y, p.y + ui->popRise, 1.f);  // over the masts, clear of the hull and riders
  EXPECT_GT(ui->popRise, 60.f);
  frames(60);  // it is gone once at the counter
  EXPECT_EQ(ui->inGamePnael->transform.Find("CoinPop(Clone)"), nullptr);
}

// The world's signs are switched off under the boats panel and the end screens, and back on after.
TEST_F(Screens, WorldSignsAreHiddenUnderFullScreenPanels) {
  frames(2);
  UIController* ui = UIController::instance.get();
  eng::Text* sign = WorldGenerator::instance->currentSceneType->sign.get();
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(sign->enabled());
  ui->SkinPanelOpen();
  frames(1);
  EXPECT_FALSE(sign->enabled());
  ui->SkinPanelClose();
  frames(1);
  EXPECT_TRUE(sign->enabled());
  pressStart();
  GameManager::instance->EndGame();
  frames(1);
  ASSERT_TRUE(ui->endGamePanel->activeSelf());
  EXPECT_FALSE(sign->enabled());
}

TEST_F(Screens, WorldSignsAreHiddenUnderTheWinScreen) {
  frames(2);
  eng::Text* sign = WorldGenerator::instance->currentSceneType->sign.get();
  ASSERT_NE(sign, nullptr);
  winNow();
  frames(1);
  EXPECT_FALSE(sign->enabled());
}
