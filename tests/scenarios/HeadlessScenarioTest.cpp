// The real game in the headless runner, driven by bots and scripted input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include "app/GameSession.h"
#include "app/HeadlessMain.h"
#include "app/Runner.h"
#include "app/Replay.h"
#include "app/StateDump.h"
#include "common/EnvVar.h"
#include "engine/store/FullDiskVfs.h"
#include "engine/store/SqliteStore.h"
#include "game/core/GameManager.h"
#include "game/dock/PassengerAnimation.h"
#include "game/dock/PersonGenerator.h"
#include "game/dock/Player.h"
#include "game/ui/UIController.h"
#include "common/GameOptions.h"
#include "common/TempDir.h"

namespace {

app::Options options(const TempDir& d) { return GameOptions(d.path); }

// A save as a player's game leaves it (layout marker and the first boat set), plus the given keys.
void writeSave(const std::string& dir, std::initializer_list<std::pair<const char*, int>> keys) {
  auto opened = eng::SqliteStore::open(dir);
  ASSERT_TRUE(opened) << opened.error;
  opened.store->SetInt("Version5", 1);
  opened.store->SetInt("ship1", 2);
  for (const auto& [k, v] : keys) opened.store->SetInt(k, v);
  opened.store->flush();
}

// One level with the perfect bot; the stats of the run.
app::RunStats playOneLevel(app::GameSession& s, const TempDir& dir) {
  app::Options o = options(dir);
  o.bot = "perfect";
  o.levels = 1;
  o.frames = 20000;
  std::string err;
  EXPECT_EQ(app::OpenSession(o, 3, {}, s, err), 0) << err;
  if (!s.engine) return {};
  app::Runner r(s, o, nullptr, 3);
  while (r.frame()) {
  }
  return r.stats();
}

}  // namespace

TEST(Scenario, PerfectBotWinsTheFirstLevel) {
  TempDir dir("dockhop-scenario-perfect");
  app::GameSession s;
  const app::RunStats st0 = playOneLevel(s, dir);
  EXPECT_EQ(st0.levelsWon, 1);
  EXPECT_EQ(st0.levelsLost, 0);
  EXPECT_EQ(s.store->GetInt("level"), 1);
  EXPECT_GT(s.store->GetInt("coinsInGame"), 0);
  const nlohmann::json st = app::GameState(s);
  EXPECT_EQ(st["prefs"]["level"], 1);
  EXPECT_GT(st["sounds"].size(), 10u);
  EXPECT_FALSE(st["haptics"].empty());
}

// A front end whose store does not last by itself (the browser's) copies the save when asked:
// the frame that stores the won level asks, and play's ordinary frames do not.
TEST(Scenario, TheFrameThatStoresAWinAsksForTheSaveToBeKept) {
  TempDir dir("dockhop-scenario-save-request");
  app::Options o = options(dir);
  o.bot = "perfect";
  o.levels = 1;
  o.frames = 20000;
  app::GameSession s;
  std::string err;
  ASSERT_EQ(app::OpenSession(o, 3, {}, s, err), 0) << err;
  app::Runner r(s, o, nullptr, 3);
  int level = s.store->GetInt("level");
  long frame = 0, wonAt = -1;
  std::vector<long> asked;
  for (bool more = true; more; ++frame) {
    more = r.frame();
    if (s.engine->takeSaveRequest()) asked.push_back(frame);
    if (s.store->GetInt("level") != level) {
      level = s.store->GetInt("level");
      wonAt = frame;
    }
  }
  ASSERT_EQ(level, 1);
  EXPECT_NE(std::find(asked.begin(), asked.end(), wonAt), asked.end()) << "the win was stored at frame " << wonAt;
  EXPECT_LE(asked.size(), 3u) << "a level's frames ask only at the moments that matter";
}

TEST(Scenario, SameSeedSameGame) {
  auto run = [](uint64_t seed) {
    TempDir dir("dockhop-scenario-seed");
    app::Options o = options(dir);
    o.bot = "random";
    o.frames = 1500;
    app::GameSession s;
    std::string err;
    EXPECT_EQ(app::OpenSession(o, seed, {}, s, err), 0) << err;
    app::Runner r(s, o, nullptr, seed);
    while (r.frame()) {
    }
    nlohmann::json st = app::GameState(s);
    st.erase("prefs");  // the wall-clock-free parts are what must match
    return st.dump();
  };
  EXPECT_EQ(run(11), run(11));
  EXPECT_NE(run(11), run(12));
}

// A new player who does what the home screen says: PLAY, then hold at once, and keep holding
// for 10 s. The first level sends nobody over empty water, so this boards and never loses.
TEST(Scenario, ANewPlayerHoldingFromPlayForTenSecondsDoesNotLoseTheFirstLevel) {
  TempDir dir("dockhop-scenario-newplayer");
  app::Options o = options(dir);
  o.frames = 12 + 600 + 300;  // the hold, then long enough for any miss to have lost the level
  std::string err;
  const auto replay = app::ParseReplay(std::string("seed 1\n") + "2 press " + app::ConsentBox1Path + "\n2 press " +
                                           app::ConsentBox2Path + "\n2 press " + app::ConsentAcceptPath +
                                           "\n10 press Canvas/HomePanel/StartButton\n12 down 270 400\n612 up\n",
                                       "newplayer.replay", err);
  ASSERT_TRUE(replay) << err;
  app::GameSession s;
  ASSERT_EQ(app::OpenSession(o, replay->seed, {}, s, err), 0) << err;
  app::Runner r(s, o, &*replay, replay->seed);
  while (r.frame()) {
  }
  EXPECT_EQ(r.stats().levelsLost, 0);
  EXPECT_FALSE(UIController::instance->endGamePanel->activeSelf());
  // The hold did board passengers: not a pass on a hold that did nothing.
  EXPECT_GT(UIController::instance->inGamePassengersLeft + r.stats().levelsWon, 0);
}

TEST(Scenario, HoldOverEmptyWaterLosesFourJumpTimesAndOneSecondLater) {
  TempDir dir("dockhop-scenario-miss");
  writeSave(dir.path.string(), {{"level", 1}});  // past the first level, which sends nobody at empty water
  app::Options o = options(dir);
  app::GameSession s;
  std::string err;
  ASSERT_EQ(app::OpenSession(o, 5, {}, s, err), 0) << err;
  eng::Engine& e = *s.engine;
  e.step(2);
  // The first start's consent, as a replay gives it: both boxes, then accept.
  for (const char* b : {app::ConsentBox1Path, app::ConsentBox2Path, app::ConsentAcceptPath}) e.input.pressButton(b);
  e.step();
  ASSERT_EQ(s.store->GetInt("GDPR"), 1);
  e.input.pressButton("Canvas/HomePanel/StartButton");
  e.step();
  GameManager* gm = GameManager::instance.get();
  Player* p = Player::instance.get();
  ASSERT_TRUE(gm->gameRunning);
  // Wait for the first ship to pass, so that jumps are allowed, then for the area to be empty.
  int guard = 0;
  while (!gm->allowJump && guard++ < 5000) e.step();
  while (p->currentShipToJump && guard++ < 10000) e.step();
  ASSERT_TRUE(gm->allowJump);
  ASSERT_FALSE(p->currentShipToJump);
  const float T = PersonGenerator::instance->timeNeededToJump;
  // Tap once so the next hold sends at once, then hold.
  e.input.setPointer(true, {270, 560});
  e.step();
  e.input.setPointer(false, {270, 560});
  e.step();
  ASSERT_FALSE(p->currentShipToJump);
  e.input.setPointer(true, {270, 560});
  e.step();
  const double jumpedAt = e.time.time;
  ASSERT_FALSE(gm->gameRunning);  // the miss stops input at once
  e.input.setPointer(false, {270, 560});
  while (gm->gameNotFinished && guard++ < 20000) e.step();
  EXPECT_FALSE(gm->gameNotFinished);
  EXPECT_NEAR(e.time.time - jumpedAt, 4 * T + 1.0, 2.5 / 60.0);
  EXPECT_EQ(s.store->GetInt("level"), 1);
}

TEST(Scenario, DamagedSaveIsRecoveredFromItsBackupWithOneLine) {
  TempDir dir("dockhop-scenario-damaged");
  {
    app::GameSession s;
    ASSERT_EQ(playOneLevel(s, dir).levelsWon, 1);
    ASSERT_EQ(s.store->GetInt("level"), 1);
  }  // closing writes the backup
  const auto file = dir.path / "prefs.sqlite3";
  {
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a database at all, just garbage bytes written over the save", f);
    std::fclose(f);
  }
  app::Options again = options(dir);
  again.frames = 10;
  app::GameSession s;
  std::string err;
  ::testing::internal::CaptureStderr();
  const int rc = app::OpenSession(again, 3, {}, s, err);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(rc, 0) << err;
  EXPECT_EQ(s.store->GetInt("level"), 1);  // no progress lost
  EXPECT_NE(said.find("damaged"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(std::filesystem::exists(dir.path / "prefs.sqlite3.damaged-1"));
}

TEST(Scenario, BadSceneDataExitsWithoutTouchingTheSave) {
  TempDir dir("dockhop-scenario-badscene");
  const auto save = dir.path / "save";  // must not come into being
  const auto scene = dir.path / "bad-scene.json";
  {
    FILE* f = std::fopen(scene.c_str(), "wb");
    std::fputs(R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}, {"name": "B", "components": [{"type": "GameManager", "killZone": "@Nowhere"}]}]})", f);
    std::fclose(f);
  }
  app::Options o;
  o.dataDir = save.string();
  o.scene = scene.string();
  app::GameSession s;
  std::string err;
  EXPECT_EQ(app::OpenSession(o, 1, {}, s, err), 2);
  EXPECT_NE(err.find("objects/0/components/0/type: unknown component type \"NoSuchThing\""), std::string::npos) << err;
  EXPECT_NE(err.find("objects/1/components/0/killZone"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(save));
}

TEST(Scenario, PerfectBotNeverMissesAndFillsShipsForTheFever) {
  TempDir dir("dockhop-scenario-fever");
  writeSave(dir.path.string(), {{"level", 19}});  // the last authored level, quota 30
  app::GameSession s;
  const app::RunStats st = playOneLevel(s, dir);
  EXPECT_EQ(st.levelsWon, 1);
  EXPECT_EQ(s.store->GetInt("level"), 20);
  const int splashes = s.audio.log.count("Splash"), fever = s.audio.log.count("FeverShipPop"),
            full = s.audio.log.count("BoatFull");
  EXPECT_EQ(splashes, 0);
  EXPECT_GE(full, 3);
  EXPECT_GE(fever, 1);
}

TEST(Scenario, BotsPlayLevelAfterLevelThroughTheScreens) {
  struct Case {
    const char* bot;
    uint64_t seed;
    int levels;
  };
  for (const Case c : {Case{"perfect", 2, 3}, Case{"random", 1, 3}}) {
    TempDir dir("dockhop-scenario-levels");
    app::Options o = options(dir);
    o.bot = c.bot;
    o.levels = c.levels;
    o.frames = 40000;
    app::GameSession s;
    std::string err;
    ASSERT_EQ(app::OpenSession(o, c.seed, {}, s, err), 0) << err;
    app::Runner r(s, o, nullptr, c.seed);
    while (r.frame()) {
    }
    EXPECT_EQ(r.stats().levelsWon + r.stats().levelsLost, c.levels) << c.bot;
    EXPECT_EQ(s.store->GetInt("level"), r.stats().levelsWon) << c.bot;  // a loss restarts the level
    if (std::string(c.bot) == "perfect") {
      EXPECT_EQ(r.stats().levelsLost, 0);
    }
  }
}

TEST(Scenario, WithoutADataDirTheSaveGoesToThePrefPathMadeForTheOwnerOnly) {
  TempDir home("dockhop-scenario-home");
  std::filesystem::create_directory(home.path);
  EnvVar h("HOME", home.path.c_str());
  EnvVar x("XDG_DATA_HOME", nullptr);
  app::Options o = options(home);
  o.dataDir.clear();
  {
    app::GameSession s;
    std::string err;
    ASSERT_EQ(app::OpenSession(o, 1, {}, s, err), 0) << err;
    EXPECT_EQ(s.dataDir, (home.path / ".local/share/DockHop/dockhop").string());
    s.store->SetInt("level", 4);
  }
  for (const char* d : {".local", ".local/share", ".local/share/DockHop", ".local/share/DockHop/dockhop"}) {
    const auto p = home.path / d;
    ASSERT_TRUE(std::filesystem::is_directory(p)) << p;
    EXPECT_EQ(std::filesystem::status(p).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all)
        << p;
  }
  app::GameSession again;
  std::string err;
  ASSERT_EQ(app::OpenSession(o, 1, {}, again, err), 0) << err;
  EXPECT_EQ(again.store->GetInt("level"), 4);
}

TEST(Scenario, ASecondGameOnTheDataFolderStopsWithStatusOneBeforeTouchingIt) {
  TempDir dir("dockhop-scenario-twice");
  app::GameSession first;
  playOneLevel(first, dir);
  first.store->flush();
  const auto listing = [&] {
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      files.emplace_back(e.path().filename().string(), e.is_regular_file() ? e.file_size() : 0);
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto before = listing();
  app::GameSession second;
  std::string err;
  EXPECT_EQ(app::OpenSession(options(dir), 1, {}, second, err), 1);
  EXPECT_NE(err.find("another instance of the game is using"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(first.store->GetInt("level"), 1);
}

TEST(Scenario, SnapshotAtAFrameListsTheScreenAtThatSizeAndGoesOn) {
  TempDir dir("dockhop-scenario-snapshot");
  app::Options o = options(dir);
  o.bot = "idle";
  o.frames = 150;  // the bot accepts the consent, then starts
  o.width = 540;
  o.height = 1170;
  o.dumpState = (dir.path / "at.json").string();
  o.dumpStateAt = 10;
  app::GameSession s;
  std::string err;
  ASSERT_EQ(app::OpenSession(o, 1, {}, s, err), 0) << err;
  app::Runner r(s, o, nullptr, 1);
  while (r.frame()) {
  }
  EXPECT_EQ(r.stats().frames, 150);  // went on past the snapshot
  ASSERT_TRUE(r.dumped());
  std::ifstream in(o.dumpState);
  const nlohmann::json j = nlohmann::json::parse(in);
  EXPECT_EQ(j["frame"], 10);
  EXPECT_EQ(j["screen"], nlohmann::json({540.0, 1170.0}));
  EXPECT_GT(j["camera"]["fov"].get<double>(), 10.0);
  ASSERT_EQ(j["camera"]["position"].size(), 3u);
  const nlohmann::json* start = nullptr;
  for (const auto& item : j["ui"])
    if (item["path"] == "Canvas/HomePanel/StartButton") start = &item;
  ASSERT_NE(start, nullptr) << j["ui"].dump();
  EXPECT_TRUE((*start)["pressable"].get<bool>());
  const auto rect = (*start)["rect"];
  // Anchored to the bottom: the same height above the bottom edge at every shape.
  EXPECT_GT(rect[2].get<double>(), 0);
  EXPECT_LT(rect[1].get<double>() + rect[3].get<double>(), 1170.0);
  // At the end the bot has started play: the HUD is listed, the home screen is not.
  const nlohmann::json end = app::GameState(s);
  bool hud = false, home = false;
  for (const auto& item : end["ui"]) {
    const std::string p = item["path"];
    hud |= p.rfind("Canvas/HudPanel/", 0) == 0;
    home |= p.rfind("Canvas/HomePanel/", 0) == 0;
  }
  EXPECT_TRUE(hud);
  EXPECT_FALSE(home);
}

TEST(Scenario, StartUpRefusalsAreOneLineAndTouchNoSave) {
  TempDir dir("dockhop-scenario-refusals");
  const auto save = dir.path / "save";  // must not come into being
  TempDir files("dockhop-scenario-refusal-files");
  const auto write = [&](const char* name, const std::string& bytes) {
    const std::string p = (files.path / name).string();
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return p;
  };
  const std::string nul = write("nul.json", std::string("{\"objects\": []}\0{", 17));
  const std::string plain = write("plain.json", R"({"objects": [{"name": "Lamp"}]})");
  struct Case {
    std::string scene;
    long levels;
    std::string line;
  };
  const Case cases[] = {
      {files.path.string(), -1, files.path.string() + ": is a directory, not a file"},
      {(files.path / "none.json").string(), -1,
       (files.path / "none.json").string() + ": cannot be read (No such file or directory)"},
      {nul, -1, nul + ": line 1, column 16: a NUL byte; scene data is text"},
      // Without levels, --levels could never be met.
      {"demo", 1, "option --levels needs a scene with levels; the demo scene has none"},
      {plain, 0, "option --levels needs a scene with levels; " + plain + " has no GameManager"},
  };
  for (const Case& c : cases) {
    app::Options o;
    o.dataDir = save.string();
    o.scene = c.scene;
    o.levels = c.levels;
    app::GameSession s;
    std::string err;
    EXPECT_EQ(app::OpenSession(o, 1, {}, s, err), 2) << c.scene;
    EXPECT_EQ(err, c.line + "\n");
    EXPECT_FALSE(std::filesystem::exists(save)) << c.scene;
  }
  // The same scene without --levels plays.
  app::Options o;
  o.dataDir = dir.path.string();
  o.scene = plain;
  app::GameSession s;
  std::string err;
  EXPECT_EQ(app::OpenSession(o, 1, {}, s, err), 0) << err;
  EXPECT_TRUE(s.engine->scene.Find("Lamp"));
}

TEST(Scenario, SceneFileIsReadOnceForEveryLoad) {
  TempDir dir("dockhop-scenario-parse-once");
  TempDir files("dockhop-scenario-parse-once-files");
  const auto scene = files.path / "MainGame.json";
  std::filesystem::copy_file(MainScenePath(), scene);
  app::Options o = options(dir);
  o.scene = scene.string();
  app::GameSession s;
  std::string err;
  ASSERT_EQ(app::OpenSession(o, 1, {}, s, err), 0) << err;
  eng::Engine& e = *s.engine;
  e.step(2);
  ASSERT_TRUE(GameManager::instance);
  // The queue's passengers are drawn at random from templates of different part counts, and the
  // random source runs on across the reload: count everything else.
  auto notPassengerParts = [&e] {
    size_t n = 0;
    e.scene.forEachObject([&](eng::GameObject& o) {
      for (eng::Transform* t = &o.transform; t; t = t->parent())
        if (t->gameObject().GetComponent<PassengerAnimation>()) return;
      ++n;
    });
    return n;
  };
  const size_t objects = notPassengerParts();
  // Gone from disk, the scene still loads again (as after a lost level) from the first read.
  std::filesystem::remove(scene);
  const eng::Ref<GameManager> before = GameManager::instance;
  e.scene.LoadScene("MainGame");
  e.step(2);
  EXPECT_FALSE(before);  // the old scene is gone
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(notPassengerParts(), objects);
}

TEST(Scenario, LevelThatNeverEndsStopsTheRunWithStatusThree) {
  TempDir dir("dockhop-scenario-stall");
  app::Options o = options(dir);
  o.bot = "idle";  // never starts the level
  o.levels = 1;
  o.maxFrames = 600;
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  const int rc = app::RunHeadless(o, "dockhop-headless");
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(said, "dockhop-headless: stopped: level 1 did not end within 600 frames (--max-frames)\n");
  EXPECT_NE(out.find("600 frames"), std::string::npos) << out;
}

// The snapshot's sounds and haptics: counts since the start and the last few events, so a long
// run keeps a bounded log; a session that shows no snapshot keeps nothing.
TEST(Scenario, SoundsAndHapticsAreLoggedBoundedAndOnlyWhenWanted) {
  for (const bool wanted : {true, false}) {
    TempDir dir("dockhop-scenario-log");
    app::Options o = options(dir);
    o.bot = "perfect";
    o.levels = 6;
    o.frames = 80000;
    app::GameSession s;
    s.logPlays = wanted;
    std::string err;
    ASSERT_EQ(app::OpenSession(o, 4, {}, s, err), 0) << err;
    app::Runner r(s, o, nullptr, 4);
    while (r.frame()) {
    }
    ASSERT_EQ(r.stats().levelsWon, 6);
    const nlohmann::json st = app::GameState(s);
    const size_t keep = app::PlayLog<int>::Keep;
    if (!wanted) {
      EXPECT_EQ(s.audio.log.total(), 0);
      EXPECT_EQ(s.haptics.log.total(), 0);
      EXPECT_TRUE(st["sounds"].empty());
      continue;
    }
    EXPECT_GT(s.audio.log.total(), static_cast<long>(keep));  // more played than is kept
    EXPECT_EQ(s.audio.log.recent().size(), keep);
    EXPECT_EQ(st["sounds"].size(), keep);
    EXPECT_LE(st["haptics"].size(), keep);
    long sum = 0;
    for (const auto& [name, n] : s.audio.log.counts()) sum += n;
    EXPECT_EQ(sum, s.audio.log.total());
    EXPECT_EQ(st["soundCounts"]["LevelCompleted"], 6);
    EXPECT_GE(st["soundCounts"]["Jump"].get<long>(), 6 * 10);  // every boarding jumps; quotas are 10 or more
    EXPECT_GT(st["hapticCounts"]["MediumImpact"].get<int>(), 0);
    // The last event kept is the last one played.
    EXPECT_EQ(st["sounds"].back()["frame"].get<int>(), s.audio.log.recent().back().frame);
  }
}

// A balance near the largest int plus a won level's coins stays at the largest int: banked
// coins saturate instead of wrapping negative.
TEST(Scenario, AFullCoinBalanceStaysFullAfterAWin) {
  TempDir dir("dockhop-scenario-full-coins");
  writeSave(dir.path.string(), {{"level", 3}, {"coinsInGame", 2147483640}});
  app::GameSession s;
  const app::RunStats st = playOneLevel(s, dir);
  ASSERT_EQ(st.levelsWon, 1);
  EXPECT_EQ(s.store->GetInt("level"), 4);
  EXPECT_EQ(s.store->GetInt("coinsInGame"), 2147483647);
}

// The headless runner's save used to live in ~/.local/share/dockhop: a first start in the shared
// folder continues it (copied; the old one is left), and a save already there is never replaced.
TEST(Scenario, AnEarlierHeadlessSaveIsContinued) {
  TempDir home("dockhop-scenario-earlier-home");
  EnvVar h("HOME", home.path.c_str());
  EnvVar x("XDG_DATA_HOME", nullptr);
  const std::string earlier = (home.path / ".local/share/dockhop").string();
  writeSave(earlier, {{"level", 7}});
  for (const int expected : {7, 9}) {
    app::Options o = options(home);
    o.dataDir.clear();
    app::GameSession s;
    std::string err;
    ASSERT_EQ(app::OpenSession(o, 1, {}, s, err), 0) << err;
    EXPECT_EQ(s.dataDir, (home.path / ".local/share/DockHop/dockhop").string());
    EXPECT_EQ(s.store->GetInt("level"), expected);
    s.store->SetInt("level", 9);  // played on in the new folder
  }
  EXPECT_EQ(eng::SqliteStore::open(earlier).store->GetInt("level"), 7);  // left as it was
}

// A stored level at the largest int: the screens show the last level there is, and nothing wraps.
TEST(Scenario, TheLargestStoredLevelStartsAndShowsOnScreen) {
  TempDir dir("dockhop-scenario-last-level");
  writeSave(dir.path.string(), {{"GDPR", 1}, {"level", 2147483647}});
  app::Options o = options(dir);
  app::GameSession s;
  std::string err;
  ASSERT_EQ(app::OpenSession(o, 1, {}, s, err), 0) << err;
  s.engine->step(30);
  s.engine->input.pressButton("Canvas/HomePanel/StartButton");
  s.engine->step(30);
  const nlohmann::json ui = app::GameState(s)["ui"];
  bool shown = false;
  for (const auto& item : ui)
    if (item.contains("text") && item["text"] == "LEVEL 2147483647") shown = true;
  EXPECT_TRUE(shown) << ui.dump();
}

// Found by the scene fuzzer: scenes that hold only part of the game still play.
TEST(Scenario, PartialGameScenesPlay) {
  for (const char* name : {"game", "ships", "obstacles", "sound", "world"}) {
    TempDir dir("dockhop-scenario-partial");
    app::Options o = options(dir);
    o.scene = std::string(DOCKHOP_SOURCE_DIR) + "/fuzz/corpus/scene/" + name + ".json";
    app::GameSession s;
    std::string err;
    ASSERT_EQ(app::OpenSession(o, 1, {}, s, err), 0) << name << ": " << err;
    s.engine->step(3);
    s.engine->input.pressButton("Canvas/HomePanel/StartButton");
    s.engine->input.setPointer(true, {270, 560});
    s.engine->step(120);
    EXPECT_EQ(s.engine->time.frameCount, 123) << name;
  }
}

namespace {

void sqlExec(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

void pokeByte(const std::filesystem::path& file, long at, char value) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(at);
  f.put(value);
}

// The stored level as a later start reads it.
int levelOnDisk(const TempDir& dir) {
  sqlite3* db = nullptr;
  int level = -1;
  if (sqlite3_open_v2((dir.path / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'level'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      level = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return level;
}

}  // namespace

// Faults that leave a file SQLite reads well, each with its one line, and the progress kept.
TEST(Scenario, ASaveThatReadsWellButLostItsProgressOrItsWritesComesBackFromItsBackup) {
  struct Case {
    const char* name;
    void (*damage)(const std::filesystem::path&);
    const char* said;
  };
  const Case cases[] = {
      {"write version", [](const std::filesystem::path& f) { pokeByte(f, 18, 3); }, "cannot be written"},
      {"emptied table", [](const std::filesystem::path& f) { sqlExec(f, "DELETE FROM prefs"); },
       "holds less progress than the backup"},
      {"layout marker", [](const std::filesystem::path& f) { sqlExec(f, "UPDATE prefs SET value = 0 WHERE key = 'Version5'"); },
       "do not match their checksum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("dockhop-scenario-writable");
    for (int session = 0; session < 2; ++session) {
      app::GameSession s;
      ASSERT_EQ(playOneLevel(s, dir).levelsWon, 1);
    }
    ASSERT_EQ(levelOnDisk(dir), 2);
    c.damage(dir.path / "prefs.sqlite3");
    ::testing::internal::CaptureStderr();
    {
      app::GameSession s;
      EXPECT_EQ(playOneLevel(s, dir).levelsWon, 1);
      EXPECT_EQ(s.store->GetInt("level"), 3);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(levelOnDisk(dir), 3);  // the level played is on disk, not only in the summary
  }
}

TEST(Scenario, TheSummaryAndTheReportCountWhatWasNotSaved) {
  TempDir dir("dockhop-scenario-unsaved");
  writeSave(dir.path.string(), {{"level", 4}});
  app::Options o = options(dir);
  o.bot = "perfect";
  o.levels = 1;
  o.frames = 20000;
  for (const char* report : {"", "json"}) {
    eng::test::FullDiskVfs disk;
    eng::test::FullDiskVfs::full = true;  // the save opens, and nothing more fits
    o.report = report;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunHeadless(o, "dockhop-headless"), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot save"), std::string::npos) << said;
    if (*report) {
      EXPECT_NE(out.find("\"level\":5"), std::string::npos) << out;
      EXPECT_EQ(out.find("\"unsaved_changes\":0"), std::string::npos) << out;
      EXPECT_NE(out.find("\"unsaved_changes\":"), std::string::npos) << out;
    } else {
      EXPECT_NE(out.find("stored level 5, "), std::string::npos) << out;
      EXPECT_NE(out.find(" changes not saved\n"), std::string::npos) << out;
    }
  }
  EXPECT_EQ(levelOnDisk(dir), 4);
}
