// Every screen of the real scene, laid out at the portrait shapes the game supports: no two
// visible texts or buttons overlap (an element inside its own button aside), all of them keep
// clear of the screen's edges, and everything that takes presses is a finger's size (60 x 60
// reference points, 44 pt on a phone 390 pt wide). Read from the state snapshot's ui list.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include <unistd.h>

#include "app/GameSession.h"
#include "app/StateDump.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SettingsUI.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProgression.h"
#include "game/ui/UIController.h"
#include "common/GameOptions.h"

namespace {

struct Box {
  float x, y, w, h;
};

Box boxOf(const nlohmann::json& item) {
  const auto& r = item["rect"];
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

bool overlap(const Box& a, const Box& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0.5f && h > 0.5f;
}

class Layout {
 public:
  Layout(const std::string& size, const std::map<std::string, int>& saved) {
    // Per process and per layout: ctest runs the tests of this file side by side.
    static int count = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("dockhop-layout-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
    std::filesystem::remove_all(dir_);
    {
      auto opened = eng::SqliteStore::open(dir_.string());
      EXPECT_TRUE(opened) << opened.error;
      opened.store->SetInt("Version5", 1);
      for (const auto& [k, v] : saved) opened.store->SetInt(k, v);
      opened.store->flush();
    }
    app::Options o = GameOptions(dir_);
    const size_t x = size.find('x');
    o.width = std::stoi(size.substr(0, x));
    o.height = std::stoi(size.substr(x + 1));
    std::string err;
    EXPECT_EQ(app::OpenSession(o, 3, {}, *s_, err), 0) << err;
    step(3);
  }
  ~Layout() {
    s_.reset();
    std::filesystem::remove_all(dir_);
  }
  void step(int n) { s_->engine->step(n); }
  UIController& ui() { return *UIController::instance; }
  eng::Engine& engine() { return *s_->engine; }

  // The overlaps and the elements too near an edge, one line each.
  std::vector<std::string> faults() {
    const nlohmann::json list = app::UiState(*s_->engine);
    const nlohmann::json screen = app::GameState(*s_)["screen"];
    const float W = screen[0].get<float>(), H = screen[1].get<float>();
    // A full-screen shade of a modal panel hides what was drawn before it.
    size_t first = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const Box b = boxOf(list[i]);
      const eng::GameObject* o = find(list[i]);
      const auto* img = o ? o->GetComponent<eng::Image>() : nullptr;
      if (img && img->raycastTarget() && img->alpha() >= 0.5f && b.x <= 0 && b.y <= 0 && b.w >= W && b.h >= H) first = i + 1;
    }
    struct El {
      std::string path, owner;
      Box box;
    };
    std::vector<El> els;
    std::vector<std::string> out;
    constexpr float kFinger = 60.f;
    for (const auto& item : list) {
      const Box b = boxOf(item);
      if (item["pressable"].get<bool>() && (b.w < kFinger - 0.01f || b.h < kFinger - 0.01f))
        out.push_back(item["path"].get<std::string>() + " takes presses but is only " + std::to_string(int(b.w)) + "x" +
                      std::to_string(int(b.h)));
    }
    for (size_t i = first; i < list.size(); ++i) {
      const eng::GameObject* o = find(list[i]);
      const std::string owner = buttonOf(o);
      // A backdrop that takes the touches around an open drawer is no target to keep apart.
      const Box whole = boxOf(list[i]);
      if (whole.x <= 0 && whole.y <= 0 && whole.w >= W && whole.h >= H) continue;
      const bool isText = list[i].contains("text");
      // Pictures count where they move over the others: the travel boat and the tutorial hand.
      const std::string path = list[i]["path"];
      const bool mover = path == "Canvas/WinPanel/TravelGroup/Lane/Boat" || path == "Canvas/Hand/Picture";
      if (!isText && !mover && (owner.empty() || owner != path)) continue;
      els.push_back({list[i]["path"], owner, boxOf(list[i])});
    }
    constexpr float kEdge = 10.f;
    for (size_t i = 0; i < els.size(); ++i) {
      const Box& b = els[i].box;
      if (b.x < kEdge || b.y < kEdge || b.x + b.w > W - kEdge || b.y + b.h > H - kEdge)
        out.push_back(els[i].path + " is within " + std::to_string(kEdge) + " of an edge");
      for (size_t j = i + 1; j < els.size(); ++j) {
        if (!els[i].owner.empty() && els[i].owner == els[j].owner) continue;
        if (els[j].path.rfind(els[i].path + "/", 0) == 0) continue;  // inside it (drawn after it)
        if (overlap(b, els[j].box)) out.push_back(els[i].path + " overlaps " + els[j].path);
      }
    }
    return out;
  }

 private:
  const eng::GameObject* find(const nlohmann::json& item) { return s_->engine->scene.Find(item["path"].get<std::string>()); }
  // The path of the nearest button or toggle on o or above it; empty when there is none.
  static std::string buttonOf(const eng::GameObject* o) {
    for (const eng::Transform* t = o ? &o->transform : nullptr; t; t = t->parent())
      if (t->gameObject().GetComponent<eng::Button>() || t->gameObject().GetComponent<eng::Toggle>())
        return t->gameObject().path();
    return {};
  }
  std::filesystem::path dir_;
  std::unique_ptr<app::GameSession> s_ = std::make_unique<app::GameSession>();
};

struct Screen {
  const char* name;
  std::map<std::string, int> saved;
  std::function<void(Layout&)> reach;
};

void startPlay(Layout& l) {
  l.ui().StartGame();
  l.step(5);
}

void win(Layout& l) {
  startPlay(l);
  l.ui().AddInGameCoins(1234);
  l.ui().CalculateEndGameCoins();
  l.step(90);
}

const std::map<std::string, int> kAccepted{{"GDPR", 1}};

const Screen kScreens[] = {
    {"consent", {}, [](Layout& l) { l.step(2); }},
    {"consent ticked", {}, [](Layout& l) {
       l.ui()._gdprToggle1->setIsOn(true);
       l.ui()._gdprToggle2->setIsOn(true);
       l.step(2);
     }},
    {"home", kAccepted, [](Layout& l) { l.step(2); }},
    {"settings", kAccepted, [](Layout& l) {
       l.engine().scene.Find("Canvas/HomePanel/SettingsButton")->GetComponent<SettingsUI>()->ToggleSettings();
       l.step(40);
     }},
    {"boats", {{"GDPR", 1}, {"coinsInGame", 5000}}, [](Layout& l) {
       l.ui().SkinPanelOpen();
       l.step(5);
     }},
    {"home resume", kAccepted, [](Layout& l) {
       startPlay(l);
       l.ui().HomeButton();
       l.step(2);
     }},
    {"hud with fever and hand", kAccepted, [](Layout& l) {
       startPlay(l);
       l.ui().HideStorePanel();  // a fever comes of boarding, and the first hold hid the strip
       l.ui().StartFever(1);
       l.ui().OpenFeverRect();
       l.ui().ShowTuorial();
       l.step(60);
       l.ui().StartFever(2);
       l.step(2);
     }},
    {"store characters", {{"GDPR", 1}, {"coinsInGame", 500}}, [](Layout& l) {
       startPlay(l);
       l.ui().OpenSkinsPanel();
       l.step(40);
     }},
    {"store elements", {{"GDPR", 1}, {"coinsInGame", 500}}, [](Layout& l) {
       startPlay(l);
       l.ui().OpeneElementsPanel();
       l.step(40);
     }},
    {"win", kAccepted, win},
    {"travel", {{"GDPR", 1}, {"levelWorld", 18}, {"coinsInGame", 1234567}}, win},
    {"travelling", {{"GDPR", 1}, {"levelWorld", 18}, {"coinsInGame", 1234567}}, [](Layout& l) {
       win(l);
       l.ui().Travel();
       l.step(50);  // the boat halfway down its lane
     }},
    {"lose", kAccepted, [](Layout& l) {
       startPlay(l);
       l.ui().LooseGame();
       l.step(10);
     }},
    {"lose, continue offered", {{"GDPR", 1}, {"coinsInGame", 500}}, [](Layout& l) {
       startPlay(l);
       l.ui().LooseGame();
       l.step(10);
     }},
    {"privacy reopened", kAccepted, [](Layout& l) {
       l.ui().OpenGDPR();
       l.step(2);
     }},
    {"new character", {{"GDPR", 1}, {"coinsInGame", 5000}}, [](Layout& l) {
       startPlay(l);
       l.ui().ShowUnlocked(*LevelProgression::instance->characterSkins[2]);
       l.step(30);
     }},
    {"chests", {{"GDPR", 1}, {"hammers", 3}}, win},
    {"chests spent", {{"GDPR", 1}, {"hammers", 3}}, [](Layout& l) {
       win(l);
       for (int i = 0; i < 3; ++i) l.engine().input.pressButton("Canvas/HammerPanel/Chests/Chest" + std::to_string(i));
       l.step(240);
     }},
};

}  // namespace

TEST(ScreenLayout, NoTextsOrButtonsOverlapAndEveryPressIsAFingersSize) {
  for (const char* size : {"540x960", "540x1170"}) {
    for (const Screen& sc : kScreens) {
      Layout l(size, sc.saved);
      ASSERT_TRUE(UIController::instance);
      sc.reach(l);
      for (const std::string& f : l.faults()) ADD_FAILURE() << size << " " << sc.name << ": " << f;
    }
  }
}

// The screens the layout test relies on are the ones it meant to reach.
TEST(ScreenLayout, TheScreensAreReached) {
  Layout l("540x960", {});
  EXPECT_TRUE(l.ui().gDPRPanel->activeSelf());
  Layout t("540x960", {{"GDPR", 1}, {"levelWorld", 18}});
  EXPECT_FALSE(t.ui().gDPRPanel->activeSelf());
  win(t);
  EXPECT_TRUE(t.ui().travelGame->activeInHierarchy());
  Layout c("540x960", {{"GDPR", 1}, {"hammers", 3}});
  win(c);
  EXPECT_TRUE(c.ui().hammerPanel->activeSelf());
}

// What these screens added to be pressed is big enough for a finger: 60 by 60 at least.
TEST(ScreenLayout, NewButtonsTakeAFinger) {
  Layout l("540x960", {{"GDPR", 1}, {"hammers", 3}, {"coinsInGame", 5000}});
  win(l);
  for (int i = 0; i < 3; ++i) l.engine().input.pressButton("Canvas/HammerPanel/Chests/Chest" + std::to_string(i));
  l.step(240);
  l.ui().LooseGame();
  l.ui().ShowUnlocked(*LevelProgression::instance->characterSkins[2]);
  l.engine().scene.Find("Canvas/HomePanel/SettingsButton")->GetComponent<SettingsUI>()->ToggleSettings();
  l.ui().HomeButton();
  l.step(40);
  const nlohmann::json list = app::UiState(l.engine());
  for (const char* path : {"Canvas/LosePanel/ContinueButton", "Canvas/HammerPanel/MoreKeysButton",
                           "Canvas/HammerPanel/Chests/Chest0", "Canvas/UnlockedPanel/Card/CloseButton",
                           "Canvas/HomePanel/SettingsButton/Holder/Privacy"}) {
    bool seen = false;
    for (const auto& item : list)
      if (item["path"] == path) {
        seen = true;
        const Box b = boxOf(item);
        EXPECT_GE(b.w, 60.f) << path;
        EXPECT_GE(b.h, 60.f) << path;
      }
    EXPECT_TRUE(seen) << path << " is not on screen";
  }
}
