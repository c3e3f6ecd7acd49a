/*
 * Covers the store: what its two lists hold, what a purchase changes and how the drawer moves. The
 * list tests build the entries themselves after the first frame and call PurchaseClick directly,
 * so the drawer can stay shut. One purchase has to show in several places at once, so they compare
 * the saved coins and level, the entry's labels and button, and the queue or scene that receives
 * the thing bought. The drawer test presses the canvas buttons and counts frames, because the
 * panel grows over time.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProgression.h"
#include "game/dock/PassengerAnimation.h"
#include "game/dock/PersonGenerator.h"
#include "game/economy/ElementsUnlocks.h"
#include "game/economy/StoreCharItem.h"
#include "game/ui/UIController.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

struct Rich : GameFixture {
  void Prepare() override {
    store.SetInt("Version5", 1);
    // Has to cover the dearest run here, three purchases of one character at P + 2P + 3P = 6P.
    store.SetInt("coinsInGame", 100000);
  }
  UIController& ui() { return *UIController::instance; }
  // Finds an entry by its skin's name, or gives null when the list has none. Empty references are
  // skipped before the skin is read.
  StoreCharItem* entry(const std::vector<eng::Ref<StoreCharItem>>& list, const std::string& skin) {
    for (auto& i : list)
      if (i && i->_skin->skinName == skin) return i.get();
    return nullptr;
  }
};

}  // namespace

TEST_F(Rich, ListsHoldThisWorldsSkinsButNeverTheBasicCharacters) {
  frames(1);
  ui().GenerateStoreItems();
  ui().GenerateElemntStoreItems();
  std::vector<std::string> chars, elems;
  for (auto& i : ui()._storeCharItems) chars.push_back(i->_skin->skinName);
  for (auto& i : ui()._storeElementItems) elems.push_back(i->_skin->skinName);
  // Comparing whole vectors checks the order too, and fails on any extra entry such as a basic
  // character.
  EXPECT_EQ(chars, (std::vector<std::string>{"Fisher", "Pirate", "Chef"}));
  EXPECT_EQ(elems, (std::vector<std::string>{"Lighthouse", "PalmTree", "FishStall"}));
}

TEST_F(Rich, ACharacterIsBoughtAndUpgradedTwiceThenShowsMax) {
  frames(1);
  ui().GenerateStoreItems();
  StoreCharItem* fisher = entry(ui()._storeCharItems, "Fisher");
  ASSERT_NE(fisher, nullptr);
  // Taken before the first purchase, since each later price and value is worked out from these
  // two.
  const int P = fisher->_skin->skinPrice, c = fisher->_skin->coinValue;
  struct Step {
    int paid, stored;
    std::string priceAfter, valueAfter;
  };
  // With P = 100 and c = 10 the steps cost 100, 200 and 300, and the labels then read 200, 300 and
  // Max, with +$15, +$20 and +$20. The saved number is one above the count of purchases. c / 2 is
  // an integer division, so c = 5 gives 5 + 2 = 7.
  const Step steps[] = {{P, 2, std::to_string(2 * P) + "<sprite=0>", "+$" + std::to_string(c + c / 2)},
                        {2 * P, 3, std::to_string(3 * P) + "<sprite=0>", "+$" + std::to_string(2 * c)},
                        {3 * P, 4, "Max", "+$" + std::to_string(2 * c)}};
  for (const Step& st : steps) {
    // PurchaseClick is called without going through the button, so the button's own state is
    // checked first.
    ASSERT_TRUE(fisher->_mainBtn->interactable);
    const int before = store.GetInt("coinsInGame");
    const int chimes = plays("Purchase");
    fisher->PurchaseClick();
    EXPECT_EQ(plays("Purchase"), chimes + 1);
    EXPECT_EQ(before - store.GetInt("coinsInGame"), st.paid);
    EXPECT_EQ(store.GetInt("Fisher"), st.stored);
    EXPECT_EQ(fisher->_charprice->text, st.priceAfter);
    EXPECT_EQ(fisher->coinValue->text, st.valueAfter);
  }
  EXPECT_FALSE(fisher->_mainBtn->interactable);
  // The bought character joins the queue's templates, worth 2c after three purchases.
  auto& tmpls = PersonGenerator::instance->personToGenerate;
  // Two templates were there before, so the bought one sits at index 2; the size is asserted
  // before that index is used.
  ASSERT_EQ(tmpls.size(), 3u);
  EXPECT_EQ(tmpls[2]->GetComponent<PassengerAnimation>()->coinValue, 2 * c);
}

TEST_F(Rich, AnElementIsBoughtOnceShownAndEntriesTheyCannotAffordLock) {
  frames(1);
  ui().GenerateElemntStoreItems();
  StoreCharItem* fish = entry(ui()._storeElementItems, "FishStall");
  StoreCharItem* light = entry(ui()._storeElementItems, "Lighthouse");
  // One coin less than both prices together: at 300 and 500 the balance is 799, and buying the
  // first leaves 499, which is too little for the second.
  store.SetInt("coinsInGame", fish->price() + light->price() - 1);
  // The balance was changed behind the entries, so each one is told to look at it again before its
  // button is read.
  for (auto& i : ui()._storeElementItems) i->RefreshPurchase();
  ASSERT_TRUE(fish->_mainBtn->interactable);
  fish->PurchaseClick();
  EXPECT_EQ(fish->_charprice->text, "Purchased");
  EXPECT_FALSE(fish->_mainBtn->interactable);
  EXPECT_EQ(store.GetInt("FishStall"), 1);
  EXPECT_FALSE(light->_mainBtn->interactable);  // one coin short now
  ElementsUnlocks& u = *WorldGenerator::instance->currentSceneType->_elementUnlocker;
  for (auto& item : u._elemntItem) {
    if (item.elementName == "FishStall") {
      EXPECT_TRUE(item.elementObj->activeSelf());
    }
  }
}

TEST_F(Rich, TheDrawerOpensToItsActiveTabAndCloses) {
  frames(2);
  UIController& u = ui();
  // Under the home screen the strip waits; it comes with the HUD.
  EXPECT_FALSE(u._storePanel->activeSelf());
  pressStart();
  EXPECT_TRUE(u._storePanel->activeSelf());
  // The closed drawer is 300 high and the open one 800; the checks below use these two heights to
  // tell the states apart.
  EXPECT_FLOAT_EQ(u._skinsMenu->sizeDelta().y, 300.f);
  EXPECT_FALSE(u._scrollSkins->activeSelf());
  engine->input.pressButton("Canvas/StorePanel/Drawer/ElementsTab");
  frames(1);
  EXPECT_TRUE(u.drawerOpenForTest());
  EXPECT_FALSE(u._skrollElements->activeSelf());  // shown when the opening ends
  // Enough frames for the whole opening, after which the height is final and the chosen list may
  // show.
  frames(20);
  EXPECT_FLOAT_EQ(u._skinsMenu->sizeDelta().y, 800.f);
  EXPECT_TRUE(u._skrollElements->activeSelf());
  EXPECT_FALSE(u._scrollSkins->activeSelf());
  engine->input.pressButton("Canvas/StorePanel/Drawer/CharactersTab");
  frames(1);
  EXPECT_TRUE(u._scrollSkins->activeSelf());  // open: the tabs switch at once
  // Closing while opening stops the growth where it is; no list shows.
  engine->input.pressButton("Canvas/StorePanel/Drawer/Toggle");
  frames(20);
  EXPECT_FLOAT_EQ(u._skinsMenu->sizeDelta().y, 300.f);
  engine->input.pressButton("Canvas/StorePanel/Drawer/Toggle");
  // Stops partway, as the opening needs more than these frames, so the next press meets a drawer
  // still growing.
  frames(5);
  engine->input.pressButton("Canvas/StorePanel/Drawer/Toggle");
  // Long enough for an opening that had not been cancelled to finish and show its list, which the
  // checks below would catch.
  frames(30);
  EXPECT_FALSE(u._scrollSkins->activeSelf());
  EXPECT_FALSE(u._skrollElements->activeSelf());
  EXPECT_FLOAT_EQ(u._skinsMenu->sizeDelta().y, 300.f);
  // The first hold of play hides the strip.
  GameManager::instance->allowJump = true;
  hold(true);
  frames(2);
  hold(false);
  EXPECT_FALSE(u._storePanel->activeSelf());
}
