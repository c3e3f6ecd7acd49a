// Faults of the screens a player hit: each test shows one.
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/UIController.h"
#include "game/util/AbbrevationUtility.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

struct ScreenFaults : GameFixture {
  UIController& ui() { return *UIController::instance; }
  bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
  glm::vec2 centre(const std::string& path) {
    return engine->scene.Find(path)->GetComponent<eng::RectTransform>()->screenRect().center();
  }
};

struct LaterLevel : ScreenFaults {
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("level", 3);
  }
};

struct RichSave : ScreenFaults {
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("coinsInGame", kMaxInt - 7);
  }
};

}  // namespace

// Tweens keyed to the fever meter, the drawer and the travel boat outlive the controller: their
// ends must not reach it.
TEST_F(ScreenFaults, TweenEndsAfterTheControllerIsGoneDoNothing) {
  frames(2);
  UIController& u = ui();
  eng::Image* fill = u.feverImageFill.get();
  eng::GameObject* scroll = u._scrollSkins.get();
  u.StartFever(1);      // the slide's end fills the meter
  u.ToggleSkinsSlide();  // the growth's end shows a list
  u.Travel();            // the boat's arrival moves on to the next level
  analytics.clear();
  engine->scene.Destroy(engine->scene.Find("UI")->transform.gameObject());
  frames(90);
  EXPECT_FALSE(UIController::instance);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.f);
  EXPECT_FALSE(scroll->activeSelf());
  for (const auto& ev : analytics.events()) EXPECT_NE(ev.name, "level_start");
}

TEST_F(RichSave, CoinTotalsStopAtTheLargestInt) {
  frames(2);
  UIController& u = ui();
  u.AddInGameCoins(100);
  EXPECT_EQ(u.inGameCointInt, 100);
  EXPECT_EQ(u._ingameScore->text, AbbrevationUtility::AbbreviateNumber(static_cast<float>(kMaxInt)));
  u.AddInGameCoins(kMaxInt);
  EXPECT_EQ(u.inGameCointInt, kMaxInt);
}

// A level won before the fever ship left the jump area: no exit closes the banner, the next
// level's set-up does; a set-up without a banner leaves it off screen throughout.
TEST_F(ScreenFaults, FeverBannerIsClosedAtLevelSetUpAndNeverFlashes) {
  frames(2);
  GameManager::instance->SlowGame();
  UIController& u = ui();
  auto bannerX = [&] { return u.feverRectOn->anchoredPosition().x; };
  GameManager::instance->ResetValues();
  for (int i = 0; i < 60; ++i) {
    frames(1);
    ASSERT_FLOAT_EQ(bannerX(), u.rectPositionDefault) << "frame " << i;
  }
  u.OpenFeverRect();
  frames(60);
  ASSERT_NEAR(bannerX(), u.rectPoisitionTo, 1e-3);
  GameManager::instance->ResetValues();
  frames(60);
  EXPECT_FLOAT_EQ(bannerX(), u.rectPositionDefault);
  // And no wobble goes on.
  EXPECT_EQ(u.feverRectOn->transform().localScale(), glm::vec3(1.f));
}

TEST_F(ScreenFaults, TutorialHandShowsOnlyOverTheHudWhereAHoldPlays) {
  frames(2);
  UIController& u = ui();
  ASSERT_EQ(store.GetInt("level", 0), 0);
  u.ShowTuorial();  // a ship in reach behind the home screen
  EXPECT_FALSE(shown(u.handAnimationObject));
  pressStart();
  ASSERT_TRUE(shown(u.handAnimationObject));
  // The hand points at a place where a press reaches the game, not a button or the strip.
  const glm::vec2 at = centre("Canvas/Hand");
  EXPECT_EQ(engine->ui.raycast(at), nullptr);
  u.HomeButton();
  EXPECT_FALSE(shown(u.handAnimationObject));
  u.ResumeButton();
  EXPECT_TRUE(shown(u.handAnimationObject));
  u.LooseGame();
  EXPECT_FALSE(shown(u.handAnimationObject));
  u.ShowTuorial();  // another ship while the lose screen is up
  EXPECT_FALSE(shown(u.handAnimationObject));
}

// Closed, the store strip takes presses on its tabs only: a hold on the lower third plays.
TEST_F(ScreenFaults, ClosedStoreStripTakesPressesOnItsTabsOnly) {
  frames(2);
  pressStart();
  UIController& u = ui();
  ASSERT_TRUE(shown(u._storePanel));
  // The strip hangs under the HUD: the lower screen, where the thumb plays, is free.
  for (glm::vec2 p : {glm::vec2(270, 40), glm::vec2(270, 150), glm::vec2(500, 200), glm::vec2(270, 266),
                      glm::vec2(270, 600)}) {
    engine->input.setPointer(true, p);
    frames(1);
    EXPECT_FALSE(engine->input.pointerOverUI) << p.x << "," << p.y;
  }
  engine->input.setPointer(false, {270, 150});
  frames(1);
  for (const char* tab : {"Canvas/StorePanel/Drawer/CharactersTab", "Canvas/StorePanel/Drawer/ElementsTab",
                          "Canvas/StorePanel/Drawer/Toggle"})
    EXPECT_NE(engine->ui.raycast(centre(tab)), nullptr) << tab;
  u.ToggleSkinsSlide();  // open, the drawer is its own panel
  frames(30);
  EXPECT_NE(engine->ui.raycast({270, 150}), nullptr);
}

// A touch beside the open drawer closes it and costs no passenger: on a later level a hold over
// empty water would send one to fall in.
TEST_F(LaterLevel, ATouchOffTheOpenDrawerClosesItAndSendsNobody) {
  frames(2);
  pressStart();
  UIController& u = ui();
  GameManager* gm = GameManager::instance.get();
  gm->SlowGame();
  gm->allowJump = true;
  u.ToggleSkinsSlide();
  frames(30);
  ASSERT_TRUE(u.drawerOpenForTest());
  const int sent = u.inGamePassengersLeft;
  const glm::vec2 offDrawer(270, 820);  // between the HUD's rows and the drawer's top
  engine->input.setPointer(true, offDrawer);
  frames(40);  // longer than a jump interval
  EXPECT_TRUE(engine->input.pointerOverUI);
  EXPECT_TRUE(gm->gameRunning);
  EXPECT_TRUE(u.drawerOpenForTest());
  engine->input.setPointer(false, offDrawer);
  frames(30);
  EXPECT_FALSE(u.drawerOpenForTest());
  EXPECT_FALSE(shown(u._storeBackdrop));
  EXPECT_TRUE(gm->gameRunning);
  EXPECT_EQ(u.inGamePassengersLeft, sent);
  EXPECT_TRUE(gm->gameNotFinished);
}

// The tutorial hand says what to do: hold while the ship is there, let go as it leaves (only
// when a finger is down to let go).
TEST_F(ScreenFaults, TutorialHandSaysHoldThenRelease) {
  frames(2);
  pressStart();
  UIController& u = ui();
  u.ShowTuorial();
  ASSERT_TRUE(shown(u.handAnimationObject));
  EXPECT_EQ(u.handCaption->text, "HOLD");
  u.HandRelease();  // the ship leaves with no finger down
  EXPECT_EQ(u.handCaption->text, "HOLD");
  engine->input.setPointer(true, {270, 300});
  frames(1);
  u.HandRelease();
  EXPECT_EQ(u.handCaption->text, "RELEASE");
  u.ShowTuorial();  // the next ship
  EXPECT_EQ(u.handCaption->text, "HOLD");
  engine->input.setPointer(false, {270, 300});
}
