#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"
#include "game/core/GamePreferences.h"

namespace {

struct Prefs : ::testing::Test {
  eng::MemoryStore store;
  void SetUp() override { GamePreferences::Use(&store); }
  void TearDown() override { GamePreferences::Use(nullptr); }
};

}  // namespace

TEST_F(Prefs, FreshStoreDefaults) {
  EXPECT_TRUE(GamePreferences::IsVibrationOn());
  EXPECT_TRUE(GamePreferences::IsSoundOn());
  EXPECT_EQ(GamePreferences::GetGameCoins(), 0);
  EXPECT_EQ(GamePreferences::GetHammers(), 0);
  EXPECT_EQ(GamePreferences::GetCurrentWorld(), 0);
  EXPECT_EQ(GamePreferences::GetPurchasedItem("ship1"), 0);
  GamePreferences::SetSounds(false);
  GamePreferences::SetVibration(false);
  EXPECT_FALSE(GamePreferences::IsSoundOn());
  EXPECT_EQ(store.GetInt("vibration", -1), 0);
}

TEST_F(Prefs, CapsAndGuards) {
  struct Case {
    const char* what;
    int stored;
    void (*op)();
    const char* key;
    int expected;
  };
  const Case cases[] = {
      {"AddHammers(1) at 3 stays 3", 3, [] { GamePreferences::AddHammers(1); }, "hammers", 3},
      {"AddHammers(1) at 2 gives 3", 2, [] { GamePreferences::AddHammers(1); }, "hammers", 3},
      {"AddHammers(5) at 2 clamps to 3", 2, [] { GamePreferences::AddHammers(5); }, "hammers", 3},
      {"SubtractHammers(1) at 0 leaves 0", 0, [] { GamePreferences::SubtractHammers(1); }, "hammers", 0},
      {"SubtractHammers(2) at 3 gives 1", 3, [] { GamePreferences::SubtractHammers(2); }, "hammers", 1},
      {"SubtractGameCoins(100) at 99 refused", 99, [] { GamePreferences::SubtractGameCoins(100); }, "coinsInGame", 99},
      {"SubtractGameCoins(100) at 100 gives 0", 100, [] { GamePreferences::SubtractGameCoins(100); }, "coinsInGame", 0},
      {"AddGameCoins has no ceiling", 2000000000, [] { GamePreferences::AddGameCoins(100000000); }, "coinsInGame",
       2100000000},
      {"SetSessionPlay ignores its argument", 3, [] { GamePreferences::SetSessionPlay(7); }, "level_count", 4},
      {"IncreaseRandomPrices", 4, [] { GamePreferences::IncreaseRandomPrices(); }, "randomPrices", 5},
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    store.SetInt(c.key, c.stored);
    c.op();
    EXPECT_EQ(store.GetInt(c.key, -1), c.expected) << c.what;
  }
}

TEST_F(Prefs, TravelResetsWorldLevelsFirst) {
  store.SetInt("levelWorld", 18);
  GamePreferences::AddCurrentWorld();
  EXPECT_EQ(GamePreferences::GetCurrentWorld(), 1);
  EXPECT_EQ(GamePreferences::GetLevelWorld(), 0);
  GamePreferences::AddLevelWorld();
  GamePreferences::AddLevelWorld();
  EXPECT_EQ(GamePreferences::GetLevelWorld(), 2);
  GamePreferences::PurchaseItem("Pirate");
  EXPECT_EQ(GamePreferences::GetPurchasedItem("Pirate"), 1);
  GamePreferences::SetPurchasedItem("ship2", 2);
  EXPECT_EQ(store.GetInt("ship2"), 2);
}
