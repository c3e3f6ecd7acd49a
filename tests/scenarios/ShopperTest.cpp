// The shopping bots buy boats as a player does, through the home screen, cheapest first with the
// store, and then play on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Runner.h"
#include "engine/store/SqliteStore.h"
#include "game/dock/Player.h"
#include "common/GameOptions.h"
#include "common/TempDir.h"

namespace {

const char* const Boats[] = {"ship2", "ship3", "ship4", "ship5"};

// A world-2 save whose store is bought out, so only boats are left to buy, with `coins`.
void writeSave(const std::string& dir, int coins) {
  auto opened = eng::SqliteStore::open(dir);
  ASSERT_TRUE(opened) << opened.error;
  for (const auto& [k, v] : std::initializer_list<std::pair<const char*, int>>{
           {"Version5", 1}, {"ship1", 2}, {"GDPR", 1}, {"resetStore", 1}, {"world", 2}, {"level", 40},
           {"Astronaut", 4}, {"Knight", 4}, {"Wizard", 4}, {"Castle", 1}, {"Rocket", 1}, {"Observatory", 1}})
    opened.store->SetInt(k, v);
  opened.store->SetInt("coinsInGame", coins);
  opened.store->flush();
}

struct Shopping {
  std::vector<std::string> bought;  // boats in the order the save first holds them
  int coins = 0;
  bool held = false;  // a hold of play after the shopping
  std::string active;
  int randomUnlocks = 0;
};

Shopping shop(const char* bot, int coins, long frames) {
  TempDir dir("dockhop-shopper");
  writeSave(dir.path.string(), coins);
  app::Options o = GameOptions(dir.path, bot);
  o.frames = frames;
  app::GameSession s;
  std::string err;
  EXPECT_EQ(app::OpenSession(o, 5, {}, s, err), 0) << err;
  Shopping r;
  if (!s.engine) return r;
  app::Runner run(s, o, nullptr, 5);
  while (run.frame()) {
    for (const char* b : Boats)
      if (s.store->GetInt(b) >= 1 && std::find(r.bought.begin(), r.bought.end(), b) == r.bought.end()) r.bought.push_back(b);
    Player* p = Player::instance.get();
    if (!r.held && p && p->buttonPressed) {
      r.held = true;
      r.coins = s.store->GetInt("coinsInGame");  // nothing is earned before the first hold
    }
  }
  for (const char* b : {"ship1", "ship2", "ship3", "ship4", "ship5"})
    if (s.store->GetInt(b) == 2) r.active += b;
  r.randomUnlocks = s.store->GetInt("randomPrices");
  return r;
}

}  // namespace

// With coins for every boat, both shopping bots buy them cheapest first (the boat for coins, the
// random boat twice, the dearest boat last), wait out the random boat's shuffle so the won boat
// is kept, and then go back to play with what is left; the last boat bought sails.
TEST(Shopper, BuysTheBoatsCheapestFirstThenPlays) {
  for (const char* bot : {"human", "perfect:shop"}) {
    const Shopping r = shop(bot, 4000 + 14000 + 30000 + 100000 + 700, 3000);
    ASSERT_EQ(r.bought.size(), 4u) << bot;
    EXPECT_EQ(r.bought[0], "ship2") << bot;
    EXPECT_TRUE((r.bought[1] == "ship3" && r.bought[2] == "ship4") || (r.bought[1] == "ship4" && r.bought[2] == "ship3")) << bot;
    EXPECT_EQ(r.bought[3], "ship5") << bot;
    EXPECT_EQ(r.randomUnlocks, 2) << bot;
    EXPECT_TRUE(r.held) << bot << ": it went back to play";
    EXPECT_EQ(r.coins, 700) << bot;
    EXPECT_EQ(r.active, "ship5") << bot;
  }
}

// A boat it cannot afford is left alone, and the bot does not keep going to the home screen.
TEST(Shopper, BuysWhatItCanAffordAndPlaysOn) {
  const Shopping r = shop("human", 4000 + 5000, 3000);
  ASSERT_EQ(r.bought.size(), 1u);
  EXPECT_EQ(r.bought[0], "ship2");
  EXPECT_EQ(r.randomUnlocks, 0);
  EXPECT_TRUE(r.held);
  EXPECT_EQ(r.coins, 5000);
}
