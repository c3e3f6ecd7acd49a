/*
 * Plays the chest panel that comes up after a win with enough keys, where each key opens one chest
 * for coins or a bonus level. The panel tests call winWithKey first, because it is what brings the
 * panel up, then press the canvas buttons, step frames and compare the saved "hammers" and
 * "coinsInGame" with the text on the chests. Coins reach the save only as they land, so totals are
 * read after settle. The rounding of prizes is checked by itself, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/common/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/economy/PiggyBankController.h"
#include "game/ui/UIController.h"

using dh::test::GameFixture;

namespace {

// Two keys stored: a win with a captured key makes three and opens the chest panel.
struct Chests : GameFixture {
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("level", 3);
    store.SetInt("hammers", 2);
  }
  UIController& ui() { return *UIController::instance; }
  void winWithKey() {
    frames(2);
    pressStart();
    GameManager* gm = GameManager::instance.get();
    gm->StartGame();
    // Set before the last person is subtracted, so the win counts this key and the stored 2
    // becomes 3.
    gm->keyCaptured = true;
    gm->SlowGame();
    while (gm->personToWinLevel > 0) gm->SubtractPerson();
    // The panel does not appear in the same frame as the win, so up to 300 frames are allowed. A
    // failed ASSERT here leaves only this helper; the calling test still runs on.
    ASSERT_TRUE(until([&] { return ui().hammerPanel->activeSelf(); }, 300));
  }
  PiggyBankController& chest(int i) {
    // Child i of the holder is taken to be the button the tests press as Chest i, so i must stay
    // within 0 to 8.
    return *ui().chestHolder->transform.GetChild(i)->gameObject().GetComponent<PiggyBankController>();
  }
  std::string prize(int i) { return chest(i).piggyBankCoinsTxt->text; }
  // Until the chest's prize shows and, for coins, every coin has been banked.
  void settle() { frames(240); }
};

}  // namespace

TEST_F(Chests, ThirdKeyOpensNineChestsAndEachPressSpendsOneKey) {
  winWithKey();
  EXPECT_FALSE(ui().winGamePanel->activeSelf());
  EXPECT_FALSE(ui().inGamePnael->activeSelf());
  ASSERT_EQ(ui().chestHolder->transform.childCount(), 9);
  EXPECT_EQ(ui().inGameHammers, 0);
  EXPECT_FALSE(ui().restartButtonHammerPanel->activeSelf());
  EXPECT_EQ(store.GetInt("hammers"), 3);

  const int before = store.GetInt("coinsInGame");
  int expected = before;
  for (int i = 0; i < 3; ++i) {
    engine->input.pressButton("Canvas/HammerPanel/Chests/Chest" + std::to_string(i));
    frames(1);
    // Three keys are held at the start, so 2, 1 and 0 are left after the presses for i = 0, 1 and
    // 2.
    EXPECT_EQ(store.GetInt("hammers"), 2 - i);
    EXPECT_EQ(ui().restartButtonHammerPanel->activeSelf(), i == 2);  // continue once all keys are spent
    settle();
    const std::string p = prize(i);
    // Either prize may come, so the test accepts both; a bonus leaves the expected balance as it
    // was.
    if (p == "Bonus\nLevel") {
      EXPECT_TRUE(GameManager::instance->bonusWon);
    } else {
      ASSERT_EQ(p.rfind("<sprite=0>\n", 0), 0u) << p;
      // The sprite tag is 10 characters and the line break one more, so the number starts at index
      // 11: "<sprite=0>\n50" gives 50.
      const int n = std::stoi(p.substr(11));
      EXPECT_EQ(n % 10, 0);
      // Prizes are whole tens, so the lower bound is cut to a ten as well: a minimum of 57 would
      // allow a prize of 50.
      EXPECT_GE(n, ui().minCoinChance / 10 * 10);
      EXPECT_LT(n, ui().maxCoinChance);
      expected += n;
    }
    EXPECT_EQ(store.GetInt("coinsInGame"), expected);  // the flown coins add exactly the prize
  }
  EXPECT_TRUE(ui().chestHolder->transform.GetChild(0)->gameObject().activeSelf());
  // Each chest creaks open, and each prize coin (worth 2) tings as it lands on the counter.
  EXPECT_EQ(plays("ChestOpen"), 3);
  // Prizes of 50 and 30 with one bonus would give (80 - 0) / 2 = 40 landings, as the bonus adds
  // nothing.
  EXPECT_EQ(plays("CoinLand"), (expected - before) / 2);
  // The keys are gone: a fourth chest stays shut.
  engine->input.pressButton("Canvas/HammerPanel/Chests/Chest3");
  frames(1);
  EXPECT_FALSE(chest(3).opened());
  EXPECT_EQ(store.GetInt("hammers"), 0);

  engine->input.pressButton("Canvas/HammerPanel/ContinueButton");
  frames(1);
  EXPECT_FALSE(ui().hammerPanel->activeSelf());
  EXPECT_TRUE(ui().inGamePnael->activeSelf());
}

TEST_F(Chests, AChestOpensOnceAndTheLastKeyOpensOnlyOne) {
  winWithKey();
  // Lowers the saved count behind the open panel, so that the next press spends the last key.
  store.SetInt("hammers", 1);
  engine->input.pressButton("Canvas/HammerPanel/Chests/Chest4");
  frames(1);
  engine->input.pressButton("Canvas/HammerPanel/Chests/Chest4");
  // Both presses come with no key left, and Chest4 is already open; the count must stay at 0 and
  // not fall to -1.
  engine->input.pressButton("Canvas/HammerPanel/Chests/Chest5");
  frames(1);
  EXPECT_TRUE(chest(4).opened());
  EXPECT_FALSE(chest(5).opened());
  EXPECT_EQ(store.GetInt("hammers"), 0);
}

TEST_F(Chests, PendingBonusMakesEveryPrizeCoins) {
  winWithKey();
  GameManager::instance->bonusWon = true;
  for (int i = 0; i < 3; ++i) {
    engine->input.pressButton("Canvas/HammerPanel/Chests/Chest" + std::to_string(i));
    frames(1);
  }
  settle();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(prize(i).rfind("<sprite=0>\n", 0), 0u) << prize(i);
}

TEST(PiggyBank, RoundDownTruncates) {
  // Truncation goes toward zero, so -15 gives -10 and not -20.
  for (auto [in, out] : {std::pair{57, 50}, {9, 0}, {0, 0}, {120, 120}, {-15, -10}})
    EXPECT_EQ(PiggyBankController::RoundDown(in), out) << in;
}

TEST_F(Chests, CoinsStillInFlightAreBankedAfterContinue) {
  winWithKey();
  GameManager::instance->bonusWon = true;  // every prize is coins
  const int before = store.GetInt("coinsInGame");
  for (int i = 0; i < 3; ++i) {
    engine->input.pressButton("Canvas/HammerPanel/Chests/Chest" + std::to_string(i));
    frames(1);
  }
  // Only three frames have run since the first press, far fewer than settle allows for the coins
  // to land.
  engine->input.pressButton("Canvas/HammerPanel/ContinueButton");
  frames(1);
  ASSERT_FALSE(ui().hammerPanel->activeSelf());
  settle();
  int won = 0;
  // The number can be parsed without a check for the bonus text, because bonusWon was set before
  // the first press.
  for (int i = 0; i < 3; ++i) won += std::stoi(prize(i).substr(11));
  EXPECT_GT(won, 0);
  EXPECT_EQ(store.GetInt("coinsInGame"), before + won);
}
