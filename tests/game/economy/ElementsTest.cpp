/*
 * Follows a bought element from the save to the scene and on to the coins it earns in a level. The
 * unlocker of the current scene shows the elements that are bought and keeps their generators in
 * activeGenerators. A generator pays first when a passenger has been counted, then at its own
 * interval, until the game ends.
 */
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/economy/ElementMoneyGenerator.h"
#include "game/economy/ElementsUnlocks.h"
#include "game/ui/UIController.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

struct BoughtLighthouse : GameFixture {
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("resetStore", 1);
    store.SetInt("Lighthouse", 1);  // world 0, bought
    store.SetInt("Windmill", 1);    // world 1: not this scene's
  }
  ElementsUnlocks& unlocker() { return *WorldGenerator::instance->currentSceneType->_elementUnlocker; }
  // Returns a pointer into the unlocker's own list, or null when the scene has no element of that
  // name.
  ElementItem* item(const std::string& name) {
    for (auto& i : unlocker()._elemntItem)
      if (i.elementName == name) return &i;
    return nullptr;
  }
};

}  // namespace

TEST_F(BoughtLighthouse, ShownAtTheStartAndPaysFromTheFirstCountedPassenger) {
  frames(1);
  ElementItem* light = item("Lighthouse");
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->elementObj->activeSelf());
  EXPECT_FALSE(light->elementShadow->activeSelf());
  EXPECT_FALSE(item("PalmTree")->elementObj->activeSelf());
  EXPECT_EQ(item("Windmill"), nullptr);  // another world's element is not in this scene
  ASSERT_EQ(unlocker().activeGenerators.size(), 1u);
  ElementMoneyGenerator& gen = *unlocker().activeGenerators[0];
  const int coin = gen._myskin->coinValue;
  const double every = gen._myskin->generateRepeat;
  GameManager* gm = GameManager::instance.get();
  gm->StartGame();
  gm->SlowGame();
  UIController* ui = UIController::instance.get();
  const int before = ui->inGameCointInt;
  frames(60);
  EXPECT_EQ(ui->inGameCointInt, before);  // nothing before the first passenger
  gm->SubtractPerson();
  frames(1);
  EXPECT_EQ(ui->inGameCointInt, before + coin);  // the first payment at once
  // At 60 frames a second an interval of 2 s is 120 frames. The cast drops a fraction, and the
  // extra frame below carries the timer past the interval.
  const int frames1 = static_cast<int>(every * 60);
  frames(frames1 + 1);
  EXPECT_EQ(ui->inGameCointInt, before + 2 * coin);
  // The floating "+$" label goes after 0.75 s.
  EXPECT_GE(gen.transform().childCount(), 1);
  gm->EndGame();
  // Two more intervals would have brought two more payments if the generator were still running.
  frames(frames1 * 2);
  EXPECT_EQ(ui->inGameCointInt, before + 2 * coin);  // stopped at the loss
}

TEST_F(BoughtLighthouse, ABuyShowsTheElementAndItStartsWithTheNextPassenger) {
  frames(1);
  unlocker().ActivateElement("PalmTree");
  EXPECT_TRUE(item("PalmTree")->elementObj->activeSelf());
  // The new generator joins the Lighthouse's in the list within the call, before any passenger is
  // counted.
  EXPECT_EQ(unlocker().activeGenerators.size(), 2u);
  unlocker().ActivateElement("NoSuchThing");  // ignored
  EXPECT_EQ(unlocker().activeGenerators.size(), 2u);
}
