// The smaller pieces of the scene, each reached through its own button or the play that uses
// it: world locks, the settings' Privacy entry, the chest panel's prize reel, the unlocked
// character panel, and the pool behind the prize coins and the splashes.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SettingsUI.h"
#include "game/common/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/dock/PersonGenerator.h"
#include "game/economy/PiggyBankController.h"
#include "game/economy/SlotMachine.h"
#include "game/economy/StoreCharItem.h"
#include "game/ui/UIController.h"
#include "game/world/ObjectPooler.h"
#include "game/world/WorldGenerator.h"

using dh::test::GameFixture;

namespace {

struct Pieces : GameFixture {
  std::map<std::string, int> saved;
  void Prepare() override {
    store.SetInt("Version5", 1);
    for (const auto& [k, v] : saved) store.SetInt(k, v);
  }
  UIController& ui() { return *UIController::instance; }
  GameManager& gm() { return *GameManager::instance; }
  bool shown(const std::string& path) {
    eng::GameObject* o = engine->scene.Find(path);
    return o && o->activeSelf();
  }
  void press(const std::string& path) {
    engine->input.pressButton(path);
    frames(1);
  }
  void win() {
    gm().StartGame();
    gm().SlowGame();
    while (gm().personToWinLevel > 0) gm().SubtractPerson();
  }
  // Every live object with the tag, switched on or off.
  int tagged(const std::string& tag, bool active) {
    int n = 0;
    for (auto& o : ObjectPooler::SharedInstance->pooledObjects) n += o && o->tag == tag && o->activeSelf() == active;
    return n;
  }
};

struct World0 : Pieces {};
struct World1 : Pieces {
  World1() { saved = {{"world", 1}}; }
};
struct World2 : Pieces {
  World2() { saved = {{"world", 2}}; }
};
struct TravelDue : Pieces {
  TravelDue() { saved = {{"levelWorld", 18}, {"coinsInGame", 500}}; }
};
struct KeysStored : Pieces {
  KeysStored() { saved = {{"hammers", 3}}; }
};
struct Rich : Pieces {
  Rich() { saved = {{"coinsInGame", 100000}}; }
};

const char* kHomeLocks[] = {"Canvas/HomePanel/Worlds/World1/Lock", "Canvas/HomePanel/Worlds/World2/Lock"};
const char* kTravelLocks[] = {"Canvas/WinPanel/TravelGroup/Route1/Lock", "Canvas/WinPanel/TravelGroup/Route2/Lock"};

}  // namespace

// Lock k stands for world k + 1: hidden once that world is reached, on the home screen and on
// the travel offer alike.
TEST_F(World0, EveryLockShowsInTheFirstWorld) {
  frames(2);
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(shown(kHomeLocks[k]) && shown(kTravelLocks[k])) << k;
  EXPECT_EQ(ui().worldLocks.size(), 2u);
  EXPECT_EQ(ui().travelWorldLocks.size(), 2u);
}

TEST_F(World1, TheSecondWorldsLockIsGone) {
  frames(2);
  EXPECT_FALSE(shown(kHomeLocks[0]));
  EXPECT_FALSE(shown(kTravelLocks[0]));
  EXPECT_TRUE(shown(kHomeLocks[1]));
  EXPECT_TRUE(shown(kTravelLocks[1]));
}

TEST_F(World2, NoLockInTheLastWorld) {
  frames(2);
  for (int k = 0; k < 2; ++k) EXPECT_FALSE(shown(kHomeLocks[k]) || shown(kTravelLocks[k])) << k;
}

TEST_F(TravelDue, TheDestinationsLockShowsOnTheOfferAndOpensOnTravel) {
  frames(2);
  pressStart();
  win();
  ASSERT_TRUE(until([&] { return ui().travelGame->activeSelf(); }, 300));
  EXPECT_TRUE(ui().travelWorldLocks[0]->activeInHierarchy());
  press("Canvas/WinPanel/TravelGroup/TravelButton");
  EXPECT_EQ(store.GetInt("world"), 1);
  EXPECT_FALSE(shown(kTravelLocks[0]));
  EXPECT_FALSE(shown(kHomeLocks[0]));
  EXPECT_TRUE(shown(kHomeLocks[1]));
}

TEST_F(World0, PrivacyInTheSettingsReopensTheConsentWithItsTicks) {
  frames(2);
  ASSERT_FALSE(ui().gDPRPanel->activeSelf());
  press("Canvas/HomePanel/SettingsButton");
  frames(30);
  press("Canvas/HomePanel/SettingsButton/Holder/Privacy");
  ASSERT_TRUE(ui().gDPRPanel->activeSelf());
  EXPECT_TRUE(ui()._gdprToggle1->isOn());
  EXPECT_TRUE(ui()._gdprToggle2->isOn());
  // A box can be unticked; the panel then stays until both are ticked again.
  press("Canvas/ConsentPanel/Card/Box2");
  EXPECT_FALSE(ui()._gdprToggle2->isOn());
  press("Canvas/ConsentPanel/Card/AcceptButton");
  EXPECT_TRUE(ui().gDPRPanel->activeSelf());
  press("Canvas/ConsentPanel/Card/Box2");
  press("Canvas/ConsentPanel/Card/AcceptButton");
  EXPECT_FALSE(ui().gDPRPanel->activeSelf());
  EXPECT_EQ(store.GetInt("GDPR"), 1);
}

TEST_F(KeysStored, TheChestPanelsReelHoldsEveryPrizePictureAndTurns) {
  frames(2);
  pressStart();
  win();
  ASSERT_TRUE(until([&] { return ui().hammerPanel->activeSelf(); }, 300));
  frames(1);
  auto* reel = engine->scene.Find("Canvas/HammerPanel/SlotMachine")->GetComponent<SlotMachine>();
  ASSERT_NE(reel, nullptr);
  ASSERT_FALSE(reel->prizeSprites.empty());
  eng::Transform& strip = reel->slotMachinePrizesHolder->transform();
  ASSERT_EQ(strip.childCount(), static_cast<int>(reel->prizeSprites.size()));
  std::vector<float> xs;
  for (int i = 0; i < strip.childCount(); ++i) {
    eng::GameObject& cell = strip.GetChild(i)->gameObject();
    EXPECT_EQ(cell.GetComponent<eng::Image>()->sprite.get(), reel->prizeSprites[static_cast<size_t>(i)].get()) << i;
    xs.push_back(cell.GetComponent<eng::RectTransform>()->anchoredPosition().x);
  }
  frames(30);
  EXPECT_NE(strip.GetChild(0)->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition().x, xs[0]);
  // Filling again replaces the cells rather than adding to them.
  reel->SlotMachineStart();
  frames(1);
  EXPECT_EQ(reel->cellCount(), static_cast<int>(reel->prizeSprites.size()));
  int live = 0;
  for (int i = 0; i < strip.childCount(); ++i) live += strip.GetChild(i)->gameObject().alive();
  EXPECT_EQ(live, reel->cellCount());
}

TEST_F(Rich, ANewCharacterIsPresentedThenClosed) {
  frames(2);
  pressStart();
  ui().OpenSkinsPanel();
  frames(40);
  StoreCharItem* fisher = nullptr;
  for (auto& i : ui()._storeCharItems)
    if (i && i->_skin->skinName == "Fisher") fisher = i.get();
  ASSERT_NE(fisher, nullptr);
  EXPECT_FALSE(ui().unlockedPanel->activeSelf());
  press(fisher->_mainBtn->gameObject().path());
  ASSERT_TRUE(ui().unlockedPanel->activeSelf());
  EXPECT_EQ(ui().unlockedName->text, fisher->_skin->shownName());
  EXPECT_EQ(ui().unlockedImage->sprite.get(), fisher->_skin->skinImage[0].get());
  press("Canvas/UnlockedPanel/Card/CloseButton");
  EXPECT_FALSE(ui().unlockedPanel->activeSelf());
  // An upgrade is no new character; a second new one closes by itself after a while.
  press(fisher->_mainBtn->gameObject().path());
  EXPECT_FALSE(ui().unlockedPanel->activeSelf());
  StoreCharItem* pirate = nullptr;
  for (auto& i : ui()._storeCharItems)
    if (i && i->_skin->skinName == "Pirate") pirate = i.get();
  ASSERT_NE(pirate, nullptr);
  press(pirate->_mainBtn->gameObject().path());
  ASSERT_TRUE(ui().unlockedPanel->activeSelf());
  frames(static_cast<int>(60 * ui().unlockedSeconds) + 2);
  EXPECT_FALSE(ui().unlockedPanel->activeSelf());
}

TEST_F(KeysStored, PrizeCoinsComeFromThePoolAndGoBack) {
  frames(2);
  ObjectPooler* pool = ObjectPooler::SharedInstance.get();
  ASSERT_NE(pool, nullptr);
  const size_t copies = pool->pooledObjects.size();
  const int idle = tagged("PrizeCoin", false);
  ASSERT_GT(idle, 0);
  pressStart();
  gm().bonusWon = true;  // every prize is coins
  win();
  ASSERT_TRUE(until([&] { return ui().hammerPanel->activeSelf(); }, 300));
  engine->input.pressButton("Canvas/HammerPanel/Chests/Chest0");
  ASSERT_TRUE(until([&] { return tagged("PrizeCoin", true) > 0; }, 300));  // lent out, in flight
  frames(240);
  EXPECT_EQ(tagged("PrizeCoin", true), 0);
  EXPECT_EQ(tagged("PrizeCoin", false), idle);  // all back, none made
  EXPECT_EQ(pool->pooledObjects.size(), copies);
  for (auto& o : pool->pooledObjects) EXPECT_EQ(o->transform.parent(), &pool->transform());
}

TEST_F(World0, AMissedJumpsSplashComesFromThePoolAndGoesBack) {
  frames(2);
  pressStart();
  const int idle = tagged("Splash", false);
  ASSERT_GT(idle, 0);
  PersonGenerator::instance->MovePerson();  // no ship in reach: into the water
  ASSERT_TRUE(until([&] { return tagged("Splash", true) == 1; }, 300));
  ASSERT_TRUE(until([&] { return tagged("Splash", true) == 0; }, 300));
  EXPECT_EQ(tagged("Splash", false), idle);
}

TEST_F(World0, TheZipLineQueueHasALayoutOfItsOwn) {
  frames(2);
  PersonGenerator& pg = *PersonGenerator::instance;
  WorldGenerator& wg = *WorldGenerator::instance;
  ASSERT_FALSE(wg.usingZipLine);
  ASSERT_GT(glm::length(pg.zipOffset), 0.1f);
  const glm::vec3 normal = pg.transform().position();
  wg.ToggleZipLineLevel(1);
  pg.GenearateNewCharacters();
  EXPECT_LT(glm::distance(pg.transform().position(), normal + pg.zipOffset), 1e-4f);
  EXPECT_EQ(pg.turnAtNumber, pg.turnAtNumberZip);
  // Back to the normal layout off the zip line.
  wg.usingZipLine = false;
  wg.ToggleZipLineLevel(0);
  pg.GenearateNewCharacters();
  EXPECT_LT(glm::distance(pg.transform().position(), normal), 1e-4f);
}

// Closing the panel with prize coins in the air banks what is owed at once, and the coins given
// back to the pool bank nothing more when their flight would have ended.
TEST_F(KeysStored, CoinsInFlightWhenThePanelClosesAreBankedOnce) {
  frames(2);
  pressStart();
  gm().bonusWon = true;  // every prize is coins
  win();
  ASSERT_TRUE(until([&] { return ui().hammerPanel->activeSelf(); }, 300));
  const int before = store.GetInt("coinsInGame");
  for (int i = 0; i < 3; ++i) {
    engine->input.pressButton("Canvas/HammerPanel/Chests/Chest" + std::to_string(i));
    frames(1);
  }
  ASSERT_TRUE(until([&] { return tagged("PrizeCoin", true) > 3; }, 600));
  engine->input.pressButton("Canvas/HammerPanel/ContinueButton");
  frames(120);
  ASSERT_FALSE(ui().hammerPanel->activeSelf());
  int won = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string prize =
        ui().chestHolder->transform.GetChild(i)->gameObject().GetComponent<PiggyBankController>()->piggyBankCoinsTxt->text;
    ASSERT_EQ(prize.rfind("<sprite=0>\n", 0), 0u) << prize;
    won += std::stoi(prize.substr(11));
  }
  EXPECT_EQ(store.GetInt("coinsInGame"), before + won);
  EXPECT_EQ(tagged("PrizeCoin", true), 0);
}

TEST_F(World0, BoardingCoinPopsComeFromThePoolAndGoBack) {
  frames(2);
  pressStart();
  const int idle = tagged("CoinPop", false);
  ASSERT_GT(idle, 0);
  const size_t copies = ObjectPooler::SharedInstance->pooledObjects.size();
  const glm::vec3 dock = PersonGenerator::instance->transform().position();  // in view
  for (int i = 0; i < idle + 2; ++i) ui().AddBoardingCoins(1, dock);  // more at once than the pool made
  frames(1);
  EXPECT_EQ(tagged("CoinPop", true), idle + 2);
  EXPECT_EQ(ObjectPooler::SharedInstance->pooledObjects.size(), copies + 2);
  frames(90);  // each flies to the counter within a second
  EXPECT_EQ(tagged("CoinPop", true), 0);
  EXPECT_EQ(tagged("CoinPop", false), idle + 2);
  EXPECT_EQ(ui().inGameCointInt, idle + 2);
}
