// The bot that plays like a person, on the real game: its own seeded noise, its reaction, and a
// balance log of the levels it plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "app/Runner.h"
#include "app/StateDump.h"
#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/dock/Player.h"
#include "common/GameOptions.h"
#include "common/TempDir.h"

namespace {

app::Options options(const TempDir& d, const char* bot) { return GameOptions(d.path, bot); }

std::string play(const char* bot, uint64_t seed, long frames) {
  TempDir dir("dockhop-human-seed");
  app::Options o = options(dir, bot);
  o.frames = frames;
  app::GameSession s;
  std::string err;
  EXPECT_EQ(app::OpenSession(o, seed, {}, s, err), 0) << err;
  app::Runner r(s, o, nullptr, seed);
  while (r.frame()) {
  }
  nlohmann::json st = app::GameState(s);
  st.erase("prefs");
  return st.dump();
}

}  // namespace

TEST(HumanBot, SameSeedSameGameAndItsNoiseIsItsOwn) {
  const std::string a = play("human", 11, 2400);
  EXPECT_EQ(a, play("human", 11, 2400));
  EXPECT_NE(a, play("human", 12, 2400));
  // Another noise on the same seed plays otherwise: the noise acts on the holds.
  EXPECT_NE(a, play("human:150", 11, 2400));
  EXPECT_EQ(play("human:100", 11, 2400), a);
}

// Every hold starts while a ship is in the jump area, and no sooner than a person's fastest
// reaction after it came in; and the bot does hold, and wins its levels.
TEST(HumanBot, HoldsStartOnlyAReactionAfterAShipIsInTheArea) {
  for (const char* bot : {"human:0", "human", "human:150"}) {
    TempDir dir("dockhop-human-hold");
    app::Options o = options(dir, bot);
    app::GameSession s;
    std::string err;
    ASSERT_EQ(app::OpenSession(o, 4, {}, s, err), 0) << err;
    eng::Engine& e = *s.engine;
    std::unique_ptr<app::Bot> b = app::MakeBot(bot, 4);
    ASSERT_TRUE(b);
    long since = -1;
    int holds = 0;
    for (long f = 1; f <= 9000; ++f) {
      Player* p = Player::instance.get();
      GameManager* gm = GameManager::instance.get();
      const bool ship = p && p->currentShipToJump && gm && gm->gameRunning;
      if (!ship)
        since = -1;
      else if (since < 0)
        since = f;
      b->drive(e, f);
      e.step();
      if (e.input.GetMouseButtonDown() && gm && gm->gameRunning) {
        ++holds;
        ASSERT_TRUE(ship) << bot << ": a hold began at frame " << f << " with no ship in the area";
        EXPECT_GE(f - since, 7) << bot << ": a hold began " << f - since << " frames after the ship came, at " << f;
      }
    }
    EXPECT_GE(holds, 10) << bot;
    EXPECT_GE(s.store->GetInt("level"), 3) << bot;
  }
}

TEST(HumanBot, BalanceLogHasALinePerLevelWithTheBankedCoins) {
  TempDir dir("dockhop-human-log");
  app::Options o = options(dir, "human");
  o.untilLevel = 3;
  o.levels = 20;
  o.balanceLog = (dir.path / "log.jsonl").string();
  app::GameSession s;
  std::string err;
  ASSERT_EQ(app::OpenSession(o, 2, {}, s, err), 0) << err;
  {
    app::Runner r(s, o, nullptr, 2);
    while (r.frame()) {
    }
    EXPECT_EQ(s.store->GetInt("level"), 3);
  }
  std::ifstream in(o.balanceLog);
  std::string line;
  int wins = 0, lines = 0, last = -1;
  while (std::getline(in, line)) {
    const nlohmann::json j = nlohmann::json::parse(line);
    ++lines;
    if (j["won"]) {
      ++wins;
      EXPECT_GT(j["earned"].get<int>(), 0) << line;
    }
    EXPECT_GE(j["level"].get<int>(), last) << line;
    last = j["level"];
    EXPECT_GT(j["play_s"].get<double>(), 1.0) << line;
    EXPECT_TRUE(j["owned"].contains("ship1")) << line;
  }
  EXPECT_EQ(wins, 3);
  EXPECT_EQ(last, 3);
  int logged = -1;
  std::ifstream again(o.balanceLog);
  for (std::string l; std::getline(again, l);) logged = nlohmann::json::parse(l)["coins"].get<int>();
  EXPECT_EQ(logged, s.store->GetInt("coinsInGame"));  // the last line has the last win's coins
}

// It lets go a set distance before the ship leaves: a quarter of a second at level 1's speed, and
// less time in hand when the ships are faster.
TEST(HumanBot, LetsGoLaterOnFasterShips) {
  double gap[2] = {0, 0};
  for (int fast = 0; fast < 2; ++fast) {
    TempDir dir("dockhop-human-lead");
    app::Options o = options(dir, "human:0");
    app::GameSession s;
    std::string err;
    ASSERT_EQ(app::OpenSession(o, 5, {}, s, err), 0) << err;
    eng::Engine& e = *s.engine;
    std::unique_ptr<app::Bot> b = app::MakeBot("human:0", 5);
    ASSERT_TRUE(b);
    const eng::GameObject* released = nullptr;
    long at = 0;
    int n = 0;
    for (long f = 1; f <= 4000; ++f) {
      GameManager* gm = GameManager::instance.get();
      if (fast && gm && gm->CurrentLevelProgression) gm->CurrentLevelProgression->levelSpeed = 5.f;
      Player* p = Player::instance.get();
      const eng::GameObject* ship = p ? p->currentShipToJump.get() : nullptr;
      if (released && ship != released) {
        gap[fast] += static_cast<double>(f - at);
        ++n;
        released = nullptr;
      }
      b->drive(e, f);
      e.step();
      if (e.input.GetMouseButtonUp() && ship && gm && gm->gameRunning) {
        released = ship;
        at = f;
      }
    }
    ASSERT_GE(n, 5) << "fast " << fast;
    gap[fast] /= n;
  }
  EXPECT_GE(gap[0], 12.0);  // 15 frames, give or take the frame the exit is seen
  EXPECT_LT(gap[1], 0.7 * gap[0]);
}
