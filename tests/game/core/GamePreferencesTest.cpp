/*
 * Tests the static preference wrappers against an in-memory store, with no engine or scene. A
 * Scope connects the wrappers to a store, so one must be alive before they are used. The table
 * tests put a raw number in the store, run one operation and read the raw number back, which shows
 * what was written apart from what a getter reports.
 */
#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"
#include "game/core/GamePreferences.h"

namespace {

struct Prefs : ::testing::Test {
  eng::MemoryStore store;
  // Declared after the store, so it is destroyed first and the wrappers let go of the store while
  // it still exists.
  GamePreferences::Scope prefs{store};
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
  // Read with a default of -1, so the 0 must really have been written; a missing key would
  // otherwise look the same.
  EXPECT_EQ(store.GetInt("vibration", -1), 0);
}

TEST_F(Prefs, CapsAndGuards) {
  struct Case {
    const char* what;
    int stored;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they act
    // through the wrappers' current store.
    void (*op)();
    const char* key;
    int expected;
  };
  // Hammers are clamped: 2 + 5 = 7 is stored as 3. A purchase is all or nothing: 100 coins from 99
  // leaves 99, not 0. The large coin sum, 2100000000, still fits in an int; sums that do not are
  // covered in the table of counters near the limits.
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
    // Empties the store so that no case sees a key left by the one before.
    store.DeleteAll();
    store.SetInt(c.key, c.stored);
    c.op();
    EXPECT_EQ(store.GetInt(c.key, -1), c.expected) << c.what;
  }
}

TEST_F(Prefs, TravelResetsWorldLevelsFirst) {
  // Any value but 0 would do here: it shows that moving to the next world clears the level count
  // within the world.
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
  // The item name is itself the store key, so the raw read finds the value under "ship2".
  EXPECT_EQ(store.GetInt("ship2"), 2);
}

// Stored values are outside input: every counter is read within its range and no increment wraps.
TEST_F(Prefs, CountersNearTheLimits) {
  // Being constexpr, it can be used in the lambdas without a capture, which they need to convert
  // to function pointers.
  constexpr int Max = 2147483647;
  struct Case {
    const char* what;
    const char* key;
    int stored;
    int (*op)();  // returns the value the game then works with
    // What the getter reports and what stays stored are checked apart, because reading clamps
    // without writing back: a stored -50 reads as 0 and remains -50.
    int seen;
    int storedAfter;
  };
  // Coins stop at the limit: 2147483640 + 45 would pass it by 38, so Max is kept. Level, world and
  // play counters read at most Max - 1, so adding one gives Max and never wraps; that is why those
  // rows report Max - 1 but store Max. A huge hammer count is left as it is by a read, while an
  // add writes the clamped 3.
  const Case cases[] = {
      {"a full balance plus a level's coins stays full", "coinsInGame", 2147483640,
       [] { GamePreferences::AddGameCoins(45); return GamePreferences::GetGameCoins(); }, Max, Max},
      {"coins at the limit stay there", "coinsInGame", Max,
       [] { GamePreferences::AddGameCoins(Max); return GamePreferences::GetGameCoins(); }, Max, Max},
      {"a negative balance reads as 0", "coinsInGame", -50, [] { return GamePreferences::GetGameCoins(); }, 0, -50},
      {"a negative price is refused", "coinsInGame", 10,
       [] { GamePreferences::SubtractGameCoins(-Max); return GamePreferences::GetGameCoins(); }, 10, 10},
      {"\"level\" at the largest int reads one below, so L + 1 fits", "level", Max,
       [] { return GamePreferences::GetLevel() + 1; }, Max, Max},
      {"advancing \"level\" at the largest int does not wrap", "level", Max,
       [] { GamePreferences::AddLevel(); return GamePreferences::GetLevel(); }, Max - 1, Max},
      {"a negative \"level\" reads as 0", "level", -3, [] { return GamePreferences::GetLevel(); }, 0, -3},
      {"\"levelWorld\" at the largest int does not wrap", "levelWorld", Max,
       [] { GamePreferences::AddLevelWorld(); return GamePreferences::GetLevelWorld(); }, Max - 1, Max},
      {"\"level_count\" at the largest int does not wrap", "level_count", Max,
       [] { GamePreferences::SetSessionPlay(0); return GamePreferences::GetSessionPlay(); }, Max - 1, Max},
      {"\"world\" at the largest int does not wrap", "world", Max,
       [] { GamePreferences::AddCurrentWorld(); return GamePreferences::GetCurrentWorld(); }, Max - 1, Max},
      {"\"randomPrices\" at the largest int does not wrap", "randomPrices", Max,
       [] { GamePreferences::IncreaseRandomPrices(); return GamePreferences::GetRandomPrices(); }, Max - 1, Max},
      {"\"hammers\" at the largest int reads as 3", "hammers", Max, [] { return GamePreferences::GetHammers(); }, 3,
       Max},
      {"\"hammers\" below 0 reads as 0", "hammers", -7, [] { return GamePreferences::GetHammers(); }, 0, -7},
      {"a key added to a huge stored count caps at 3", "hammers", Max,
       [] { GamePreferences::AddHammers(1); return GamePreferences::GetHammers(); }, 3, 3},
      {"a huge key count caps at 3", "hammers", 2,
       [] { GamePreferences::AddHammers(Max); return GamePreferences::GetHammers(); }, 3, 3},
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    store.SetInt(c.key, c.stored);
    // The operation must run before the next line, which looks at what it left in the store.
    EXPECT_EQ(c.op(), c.seen) << c.what;
    EXPECT_EQ(store.GetInt(c.key, -1), c.storedAfter) << c.what;
  }
}

// The wrappers reach a store only while its scope lives: a nested scope hands the outer store
// back when it ends, and none is left pointing at a store that is gone.
TEST(PrefsScope, WrappersNeverReachAStoreThatIsGone) {
  // A plain TEST without the Prefs fixture, whose own Scope would make a store present from the
  // start.
  EXPECT_FALSE(GamePreferences::HasStore());
  eng::MemoryStore outer;
  {
    GamePreferences::Scope a(outer);
    {
      eng::MemoryStore inner;
      // Declared after the inner store, so at the closing brace the scope ends first and the outer
      // store is back before the inner one is destroyed.
      GamePreferences::Scope b(inner);
      GamePreferences::AddGameCoins(5);
      EXPECT_EQ(inner.GetInt("coinsInGame"), 5);
    }
    GamePreferences::AddGameCoins(7);  // the inner store is gone: the outer one is back
    // 7 and not 12: the 5 coins added in the nested scope went to the inner store alone.
    EXPECT_EQ(outer.GetInt("coinsInGame"), 7);
  }
  EXPECT_FALSE(GamePreferences::HasStore());
}
