// Continuing a lost level and buying three more keys, for coins, through the scene's buttons.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/economy/PiggyBankController.h"
#include "game/ui/UIController.h"

using dh::test::GameFixture;

namespace {

constexpr const char* kContinue = "Canvas/LosePanel/ContinueButton";
constexpr const char* kMoreKeys = "Canvas/HammerPanel/MoreKeysButton";

// Seeds a save at level index 3 and plays it through the scene's buttons. The tests measure later
// balances against coins, which stays at the starting sum while the store changes.
struct Continue : GameFixture {
  int coins = 100;
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("level", 3);
    store.SetInt("coinsInGame", coins);
  }
  UIController& ui() { return *UIController::instance; }
  GameManager& gm() { return *GameManager::instance; }
  void lose() {
    gm().EndGame();
    frames(1);
    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // statement.
    ASSERT_TRUE(ui().endGamePanel->activeSelf());
  }
  void press(const char* path) {
    engine->input.pressButton(path);
    frames(1);
  }
  // The caption's and the coin's opacity (the button's first two children).
  float captionAlpha(eng::GameObject& button) {
    return button.transform.GetChild(0)->gameObject().GetComponent<eng::Graphic>()->alpha();
  }
};

struct Poor : Continue {
  void Prepare() override {
    // Must be set before the base Prepare() runs, because that is what copies coins into the
    // store.
    coins = 29;
    Continue::Prepare();
  }
};

}  // namespace

TEST_F(Continue, ChargesOnceAndRefusesASecondTimeOnTheSameLevel) {
  frames(2);
  pressStart();
  const int price = ui().ContinuePrice();
  ASSERT_GT(price, 0);
  // The price has to lie between 1 and 100 here, otherwise the first continue would be free or
  // refused and the checks below would prove nothing.
  ASSERT_LE(price, coins);
  // These six belong to the running level and are counted apart from the stored balance, so paying
  // for the continue must leave them alone.
  ui().AddInGameCoins(6);
  lose();
  EXPECT_TRUE(ui().continuGameBtn->interactable);
  EXPECT_FLOAT_EQ(captionAlpha(ui().continuGameBtn->gameObject()), 1.f);
  EXPECT_EQ(ui().continuePriceText->text, std::to_string(price));
  EXPECT_GT(ui().continuGameAdWatch->fillAmount(), 0.9f);  // the countdown has just begun
  press(kContinue);
  EXPECT_EQ(store.GetInt("coinsInGame"), coins - price);
  EXPECT_FALSE(ui().endGamePanel->activeSelf());
  EXPECT_TRUE(gm().gameRunning);
  EXPECT_EQ(ui().inGameCointInt, 6);  // the level's coins are kept

  // The second loss of the level: dimmed, and neither the button nor the operation continues.
  lose();
  EXPECT_FALSE(ui().continuGameBtn->interactable);
  EXPECT_FLOAT_EQ(captionAlpha(ui().continuGameBtn->gameObject()), 0.4f);
  press(kContinue);
  // Calling the operation directly goes round the button, which shows that the refusal does not
  // rest on the button being dimmed.
  ui().ContinuGame();
  frames(1);
  EXPECT_EQ(store.GetInt("coinsInGame"), coins - price);
  EXPECT_TRUE(ui().endGamePanel->activeSelf());
  EXPECT_FALSE(gm().gameRunning);
  EXPECT_TRUE(ui().restartGameBtnContinue->activeSelf());
}

TEST_F(Continue, OfferedAgainOnTheNextLevel) {
  frames(2);
  pressStart();
  lose();
  press(kContinue);
  // Makes sure the offer really was spent, so that its return further down can only come from the
  // change of level.
  ASSERT_TRUE(ui().continueUsed());
  gm().SlowGame();
  while (gm().personToWinLevel > 0) gm().SubtractPerson();
  ASSERT_TRUE(until([&] { return ui().winGamePanel->activeSelf(); }, 300));
  press("Canvas/WinPanel/ContinueGroup/ContinueButton");
  ASSERT_TRUE(until([&] { return gm().gameRunning; }, 600));
  lose();
  EXPECT_TRUE(ui().continuGameBtn->interactable);
  press(kContinue);
  EXPECT_FALSE(ui().endGamePanel->activeSelf());
}

TEST_F(Continue, TheCountdownEndsTheOffer) {
  frames(2);
  pressStart();
  lose();
  const float before = ui().continuGameAdWatch->fillAmount();
  frames(60);
  EXPECT_LT(ui().continuGameAdWatch->fillAmount(), before);  // running down, in real time
  EXPECT_TRUE(ui().continuGameBtn->interactable);
  // At 60 frames a second this is the whole countdown again. With the 60 frames already run, about
  // a second is left over as margin.
  frames(static_cast<int>(60 * ui().continueSeconds));
  EXPECT_FLOAT_EQ(ui().continuGameAdWatch->fillAmount(), 0.f);
  EXPECT_FALSE(ui().continuGameBtn->interactable);
  press(kContinue);
  ui().ContinuGame();
  EXPECT_EQ(store.GetInt("coinsInGame"), coins);
  EXPECT_TRUE(ui().endGamePanel->activeSelf());
}

TEST_F(Poor, ContinueIsDimmedAndRefusedWhenThePlayerCannotPay) {
  frames(2);
  pressStart();
  // With 29 coins stored, this holds only for a price of 30 or more; a cheaper continue would make
  // the refusals below meaningless.
  ASSERT_GT(ui().ContinuePrice(), coins);
  lose();
  EXPECT_FALSE(ui().continuGameBtn->interactable);
  EXPECT_FLOAT_EQ(captionAlpha(ui().continuGameBtn->gameObject()), 0.4f);
  EXPECT_FLOAT_EQ(ui().continuePriceText->alpha(), 0.4f);
  // An offer that cannot be paid starts with an empty ring, unlike the payable one, which is above
  // 0.9 right after the loss.
  EXPECT_FLOAT_EQ(ui().continuGameAdWatch->fillAmount(), 0.f);
  press(kContinue);
  ui().ContinuGame();
  frames(1);
  EXPECT_EQ(store.GetInt("coinsInGame"), coins);
  EXPECT_TRUE(ui().endGamePanel->activeSelf());
}

namespace {

// Three stored keys: the first win opens the chest panel.
struct MoreKeys : Continue {
  void Prepare() override {
    Continue::Prepare();
    store.SetInt("hammers", 3);
    // Has to follow the base Prepare(), which stores its own 100 coins under the same key.
    store.SetInt("coinsInGame", start);
  }
  int start = 600;
  // Wins the level by counting every needed passenger off directly, then waits up to 300 frames
  // for the chest panel. The tests call it first, as the chests are opened from that panel.
  void toChests() {
    frames(2);
    pressStart();
    gm().StartGame();
    gm().bonusWon = true;  // every prize is coins, so the balance only grows
    gm().SlowGame();
    while (gm().personToWinLevel > 0) gm().SubtractPerson();
    ASSERT_TRUE(until([&] { return ui().hammerPanel->activeSelf(); }, 300));
  }
  // Counts the chests that can still be opened. Children without a PiggyBankController are passed
  // over, and so are ones no longer alive, which may still be listed under the holder when a fresh
  // set replaces the old.
  int closed() {
    int n = 0;
    for (int i = 0; i < ui().chestHolder->transform.childCount(); ++i)
      if (auto* c = ui().chestHolder->transform.GetChild(i)->gameObject().GetComponent<PiggyBankController>())
        n += c->gameObject().alive() && !c->opened();
    return n;
  }
  // Opens the first three closed chests in child order, spending one key on each. Chests opened
  // earlier are skipped, so a second call goes on where the first stopped; with fewer than three
  // closed it would press only those.
  void openThree() {
    int pressed = 0;
    for (int i = 0; i < ui().chestHolder->transform.childCount() && pressed < 3; ++i) {
      eng::GameObject& c = ui().chestHolder->transform.GetChild(i)->gameObject();
      if (!c.alive() || c.GetComponent<PiggyBankController>()->opened()) continue;
      engine->input.pressButton(c.path());
      frames(1);
      ++pressed;
    }
    frames(240);  // every prize shown and banked
  }
};

using MoreKeysPoor = MoreKeys;

}  // namespace

TEST_F(MoreKeys, ThreeKeysForCoinsOnceTheLastIsSpentThenFreshChests) {
  toChests();
  EXPECT_EQ(ui().hammerCountText->text, "3");
  EXPECT_FALSE(ui().addHammersHammerPanel->activeSelf());
  openThree();
  EXPECT_EQ(ui().hammerCountText->text, "0");
  ASSERT_TRUE(ui().addHammersHammerPanel->activeSelf());
  const int price = ui().AddKeysPrice();
  EXPECT_EQ(ui().addKeysPriceText->text, std::to_string(price));
  // Read only after openThree() has banked the prizes, so the difference after the purchase is the
  // price alone.
  const int balance = store.GetInt("coinsInGame");
  ASSERT_GE(balance, price);
  EXPECT_TRUE(ui().addHammersHammerPanel->GetComponent<eng::Button>()->interactable);
  press(kMoreKeys);
  EXPECT_EQ(store.GetInt("coinsInGame"), balance - price);
  EXPECT_EQ(store.GetInt("hammers"), 3);
  EXPECT_EQ(ui().hammerCountText->text, "3");
  EXPECT_FALSE(ui().addHammersHammerPanel->activeSelf());
  EXPECT_FALSE(ui().restartButtonHammerPanel->activeSelf());
  // Nine chests less the three opened leaves six: buying keys while some are closed does not deal
  // a new set.
  EXPECT_EQ(closed(), 6);  // the opened three stay, with their prizes
  // A press while keys are left does nothing.
  ui().AddKeysForCoins();
  EXPECT_EQ(store.GetInt("hammers"), 3);
  EXPECT_EQ(store.GetInt("coinsInGame"), balance - price);

  // Three keys for the last three chests; then, with none closed, a fresh set of nine.
  for (int expected : {3, 9}) {
    openThree();
    // Sets the balance to exactly the price, whatever the prizes added, so the purchase must be
    // accepted at equality and end at 0. The first pass opens three of the six closed chests and
    // leaves 3; the second opens those, and the purchase deals 9.
    store.SetInt("coinsInGame", price);
    // The store was written behind the controller's back, so the button's state has to be brought
    // up to date before the press.
    ui().UpdateTotalCoinGUI();
    press(kMoreKeys);
    EXPECT_EQ(store.GetInt("coinsInGame"), 0);
    EXPECT_EQ(closed(), expected);
  }
}

TEST_F(MoreKeysPoor, MoreKeysAreDimmedAndRefusedWhenThePlayerCannotPay) {
  toChests();
  openThree();
  ASSERT_TRUE(ui().addHammersHammerPanel->activeSelf());
  // One coin short is the closest refusal; the end of the test sets the exact price and expects
  // the button to come back, which pins the limit from both sides.
  const int balance = ui().AddKeysPrice() - 1;
  store.SetInt("coinsInGame", balance);
  ui().UpdateTotalCoinGUI();
  EXPECT_FALSE(ui().addHammersHammerPanel->GetComponent<eng::Button>()->interactable);
  EXPECT_FLOAT_EQ(captionAlpha(*ui().addHammersHammerPanel), 0.4f);
  press(kMoreKeys);
  // Tries the purchase without the button as well: neither way may hand out keys or take coins.
  ui().AddKeysForCoins();
  EXPECT_EQ(store.GetInt("hammers"), 0);
  EXPECT_EQ(store.GetInt("coinsInGame"), balance);
  // Once the balance covers the price, the button takes presses.
  store.SetInt("coinsInGame", ui().AddKeysPrice());
  ui().UpdateTotalCoinGUI();
  EXPECT_TRUE(ui().addHammersHammerPanel->GetComponent<eng::Button>()->interactable);
  EXPECT_FLOAT_EQ(captionAlpha(*ui().addHammersHammerPanel), 1.f);
}
