#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameFixture.h"
#include "game/economy/SkinItem.h"
#include "game/util/AbbrevationUtility.h"
#include "game/economy/SkinsPanel.h"
#include "game/ships/ShipGenerator.h"
#include "game/ui/UIController.h"

using dh::test::GameFixture;

namespace {

// The boats, in panel order: ship1 (owned, active), ship2 (for coins), ship3 and ship4 (won by
// the random unlock), ship5 (for coins). Prices are the scene's; the rich save covers ship2 and
// both random unlocks.
struct BoatPanel : GameFixture {
  int coins = 50000;
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("ship1", 2);
    store.SetInt("coinsInGame", coins);
  }
  SkinsPanel& panel() { return *SkinsPanel::instacnce; }
  SkinItem& item(int i) { return *panel().SkinButtonsList[static_cast<size_t>(i)]; }
  std::string state(int i) { return item(i).skinLevelOrPrice->text; }
  bool randomPressable() { return panel().unlockRandom->GetComponent<eng::Button>()->interactable; }
  std::string priceLabel() {
    return panel().unlockRandom->transform.Find("CurrentCoins (1)")->gameObject().GetComponent<eng::Text>()->text;
  }
  void open() {
    frames(2);
    engine->input.pressButton("Canvas/HomePanel/BoatsButton");
    frames(1);
    ASSERT_TRUE(SkinsPanel::instacnce);
    ASSERT_EQ(panel().SkinButtonsList.size(), 5u);
  }
  std::string boatSet() { return ShipGenerator::instance->shipsToGenarate.at(0)->name; }
  int price(int i) { return item(i).skinRecord->skinPrice; }
  int randomPrice(int k) { return panel().randomPrices.at(static_cast<size_t>(k)); }
  static std::string label(int p, const char* prefix = "") { return prefix + std::to_string(p) + " <sprite=0>"; }
};

struct BoatPanelPoor : BoatPanel {
  BoatPanelPoor() { coins = 900; }  // below every boat's price
};

}  // namespace

TEST_F(BoatPanel, PanelShowsEachStateAndSelectingMovesActive) {
  open();
  EXPECT_EQ(state(0), "Active");
  ASSERT_LE(price(1) + randomPrice(0) + randomPrice(1), coins);
  EXPECT_EQ(state(1), label(price(1), "$"));
  EXPECT_EQ(item(2).skinImage->sprite, item(2).skinRecord->skinImage[0]);  // still to be won
  EXPECT_EQ(priceLabel(), label(randomPrice(0)));
  EXPECT_TRUE(randomPressable());

  // Buy ship2, which selects it: ship1 goes back to "Select".
  engine->input.pressButton("Canvas/SkinsPanel/Grid/SkinItem_ship2");
  frames(1);
  EXPECT_EQ(store.GetInt("coinsInGame"), coins - price(1));
  // The balances on screen show what is left at once.
  ASSERT_FALSE(UIController::instance->totalGameCoinsText.empty());
  for (const auto& total : UIController::instance->totalGameCoinsText)
    EXPECT_EQ(total->text, AbbrevationUtility::AbbreviateNumber(static_cast<float>(coins - price(1))));
  EXPECT_EQ(state(1), "Active");
  EXPECT_EQ(state(0), "Select");
  EXPECT_EQ(store.GetInt("ship2"), 2);
  EXPECT_EQ(store.GetInt("ship1"), 1);

  // Pressing the active one changes nothing and costs nothing.
  engine->input.pressButton("Canvas/SkinsPanel/Grid/SkinItem_ship2");
  frames(1);
  EXPECT_EQ(store.GetInt("coinsInGame"), coins - price(1));
  EXPECT_EQ(store.GetInt("ship2"), 2);

  // The spawner now sends ship2's boats; back to ship1 turns it back.
  EXPECT_EQ(boatSet(), "Ship_ship2_Boat");
  engine->input.pressButton("Canvas/SkinsPanel/Grid/SkinItem_ship1");
  frames(1);
  EXPECT_EQ(store.GetInt("ship1"), 2);
  EXPECT_EQ(store.GetInt("ship2"), 1);
  EXPECT_EQ(boatSet(), "Ship_ship1_Boat");
}

TEST_F(BoatPanel, RandomUnlockShufflesThenTheLastCandidateComesAtOnce) {
  open();
  engine->input.pressButton("Canvas/SkinsPanel/RandomButton");
  frames(1);
  // Paid and the next price shown at once; the winner shows only after the shuffle.
  EXPECT_EQ(store.GetInt("coinsInGame"), coins - randomPrice(0));
  EXPECT_EQ(store.GetInt("randomPrices"), 1);
  EXPECT_EQ(priceLabel(), label(randomPrice(1)));
  EXPECT_EQ(state(0), "Active");
  frames(60 * 4);
  const int won = state(2) == "Active" ? 2 : 3;
  EXPECT_EQ(state(won), "Active");
  EXPECT_EQ(store.GetInt(won == 2 ? "ship3" : "ship4"), 2);
  EXPECT_EQ(state(0), "Select");
  EXPECT_EQ(panel().waitRandomAnimation, 0.f);

  // One candidate left: it is made active with no shuffle, and the price list is then used up.
  engine->input.pressButton("Canvas/SkinsPanel/RandomButton");
  frames(1);
  const int other = won == 2 ? 3 : 2;
  EXPECT_EQ(state(other), "Active");
  EXPECT_EQ(store.GetInt(other == 2 ? "ship3" : "ship4"), 2);
  EXPECT_EQ(store.GetInt("coinsInGame"), coins - randomPrice(0) - randomPrice(1));
  EXPECT_EQ(priceLabel(), "0 <sprite=0>");
  EXPECT_FALSE(randomPressable());
  EXPECT_EQ(plays("Purchase"), 2);  // one chime a paid unlock
}

TEST_F(BoatPanelPoor, UnaffordableRandomAndPurchaseDoNothing) {
  open();
  EXPECT_FALSE(randomPressable());
  engine->input.pressButton("Canvas/SkinsPanel/RandomButton");
  engine->input.pressButton("Canvas/SkinsPanel/Grid/SkinItem_ship3");  // won only by the random unlock
  frames(1);
  EXPECT_EQ(store.GetInt("coinsInGame"), 900);
  EXPECT_EQ(store.GetInt("randomPrices"), 0);
  EXPECT_EQ(state(0), "Active");
}
