// The lose screen's continue and the settings' Privacy entry in the headless runner, on a real
// save, pressed by path as a replay presses them.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "app/GameSession.h"
#include "app/Replay.h"
#include "app/Runner.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameManager.h"
#include "game/dock/Player.h"
#include "game/ui/UIController.h"
#include "common/GameOptions.h"

namespace {

// Owns a save folder named after the test and the process, so runs side by side don't share one.
// The store it writes through is local to the constructor and is gone before a session opens the
// same folder. Declare it before the GameSession: locals are destroyed in reverse, so the session
// ends before the destructor deletes the folder.
struct Save {
  std::filesystem::path dir;
  Save(const char* name, std::initializer_list<std::pair<const char*, int>> keys)
      : dir(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(dir);
    auto opened = eng::SqliteStore::open(dir.string());
    EXPECT_TRUE(opened) << opened.error;
    opened.store->SetInt("Version5", 1);
    opened.store->SetInt("GDPR", 1);
    for (const auto& [k, v] : keys) opened.store->SetInt(k, v);
    opened.store->flush();
  }
  ~Save() { std::filesystem::remove_all(dir); }
  app::Options options() const { return GameOptions(dir); }
};

// Holds over empty water once jumps are allowed; false when no loss came.
bool missOnce(eng::Engine& e) {
  GameManager* gm = GameManager::instance.get();
  Player* p = Player::instance.get();
  // One budget for both waits: if the first runs out, the second ends at once and the panel's
  // state decides the result.
  int guard = 0;
  while (!(gm->gameRunning && gm->allowJump && !p->currentShipToJump) && guard++ < 20000) e.step();
  e.input.setPointer(true, {270, 560});
  // The hold lasts 30 steps before the release, and the loss may take longer to show, hence the
  // second wait.
  e.step(30);
  e.input.setPointer(false, {270, 560});
  while (!UIController::instance->endGamePanel->activeSelf() && guard++ < 20000) e.step();
  return UIController::instance->endGamePanel->activeSelf();
}

}  // namespace

TEST(PiecesScenario, AMissedLevelIsContinuedOnceForCoinsThenOnlyRestarted) {
  Save save("dockhop-continue", {{"level", 3}, {"coinsInGame", 500}});
  app::GameSession s;
  std::string err;
  ASSERT_EQ(app::OpenSession(save.options(), 4, {}, s, err), 0) << err;
  eng::Engine& e = *s.engine;
  e.step(2);
  e.input.pressButton("Canvas/HomePanel/StartButton");
  e.step();
  ASSERT_TRUE(missOnce(e));
  UIController& ui = *UIController::instance;
  // Read before the press, so the balance is checked against the price on offer at that moment.
  const int price = ui.ContinuePrice();
  ASSERT_TRUE(ui.continuGameBtn->interactable);
  e.input.pressButton("Canvas/LosePanel/ContinueButton");
  e.step();
  EXPECT_EQ(s.store->GetInt("coinsInGame"), 500 - price);
  EXPECT_TRUE(GameManager::instance->gameRunning);
  // Continuing resumes the same level; it neither advances nor resets the stored one.
  EXPECT_EQ(s.store->GetInt("level"), 3);

  ASSERT_TRUE(missOnce(e));
  EXPECT_FALSE(UIController::instance->continuGameBtn->interactable);
  // Pressing by path still has to respect the disabled button: the panel stays up and the balance
  // stays at 500 less one price.
  e.input.pressButton("Canvas/LosePanel/ContinueButton");
  e.step();
  EXPECT_TRUE(UIController::instance->endGamePanel->activeSelf());
  EXPECT_EQ(s.store->GetInt("coinsInGame"), 500 - price);
  e.input.pressButton("Canvas/LosePanel/SkipButton");
  e.step(2);
  EXPECT_TRUE(UIController::instance->MainGamePanel->activeSelf());  // the level from the start
}

TEST(PiecesScenario, AReplayReopensTheConsentFromTheSettingsPrivacyEntry) {
  Save save("dockhop-privacy", {});
  const char* script =
      "seed 4\n"
      "10 press Canvas/HomePanel/SettingsButton\n"
      "40 press Canvas/HomePanel/SettingsButton/Holder/Privacy\n"
      "45 press Canvas/ConsentPanel/Card/Box1\n"
      "50 press Canvas/ConsentPanel/Card/AcceptButton\n"
      "60 press Canvas/ConsentPanel/Card/Box1\n"
      "65 press Canvas/ConsentPanel/Card/AcceptButton\n";
  std::string err;
  auto replay = app::ParseReplay(script, "privacy.txt", err);
  ASSERT_TRUE(replay) << err;
  app::Options o = save.options();
  // Enough frames to pass the last event at 65 and the last look at 70.
  o.frames = 80;
  app::GameSession s;
  ASSERT_EQ(app::OpenSession(o, replay->seed, {}, s, err), 0) << err;
  app::Runner r(s, o, &*replay, replay->seed);
  struct Seen {
    long frame;
    bool open, box1;
  };
  std::vector<Seen> seen;
  // f counts frames from 1 as the script does, so each look falls after the press it judges: 41
  // after 40, 46 after 45, 55 after 50 and 70 after 65.
  for (long f = 1; r.frame(); ++f) {
    UIController& ui = *UIController::instance;
    if (f == 41 || f == 46 || f == 55 || f == 70)
      seen.push_back({f, ui.gDPRPanel->activeSelf(), ui._gdprToggle1->isOn()});
  }
  // Stops here if the run ended early, since the checks below index all four looks.
  ASSERT_EQ(seen.size(), 4u);
  // Open with both boxes as accepted; one unticked keeps it open; ticked again it closes.
  EXPECT_TRUE(seen[0].open && seen[0].box1);
  EXPECT_TRUE(seen[1].open && !seen[1].box1);
  EXPECT_TRUE(seen[2].open);
  EXPECT_FALSE(seen[3].open);
  // The stored consent is still 1 after being reopened and accepted again.
  EXPECT_EQ(s.store->GetInt("GDPR"), 1);
}
