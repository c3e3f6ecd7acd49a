// The world's 3D sign over the booth (or the zip line's) in a level played by the perfect bot:
// it shows the quota, then counts down the passengers still to go, and stands in the view.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <unistd.h>

#include "app/GameSession.h"
#include "app/Runner.h"
#include "engine/render/Camera.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/UIController.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
#include "common/GameOptions.h"

namespace {

struct Case {
  const char* name;
  int level;     // stored, 0-based
  bool zipLine;  // the zip line's sign rather than the booth's
};

}  // namespace

TEST(PassengerSign, ShowsTheQuotaThenThePassengersStillToGo) {
  for (const Case c : {Case{"booth", 0, false}, Case{"zip line", 6, true}}) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dockhop-sign-" + std::to_string(::getpid()) + "-" + c.name);
    std::filesystem::remove_all(dir);
    {
      auto opened = eng::SqliteStore::open(dir.string());
      ASSERT_TRUE(opened) << opened.error;
      opened.store->SetInt("Version5", 1);
      opened.store->SetInt("ship1", 2);
      opened.store->SetInt("GDPR", 1);
      opened.store->SetInt("level", c.level);
      opened.store->flush();
    }
    app::Options o = GameOptions(dir, "perfect");
    o.levels = 1;
    o.frames = 20000;
    {
      app::GameSession s;
      std::string err;
      ASSERT_EQ(app::OpenSession(o, 3, {}, s, err), 0) << err;
      app::Runner r(s, o, nullptr, 3);
      ASSERT_TRUE(r.frame());
      SceneType* type = WorldGenerator::instance->currentSceneType.get();
      ASSERT_NE(type, nullptr);
      eng::Text* sign = (c.zipLine ? type->sign_zip : type->sign).get();
      ASSERT_NE(sign, nullptr);
      ASSERT_TRUE(sign->gameObject().activeInHierarchy());
      const int quota = UIController::instance->inGamePassengers;
      ASSERT_GT(quota, 0);
      EXPECT_EQ(sign->text, std::to_string(quota));

      std::set<std::string> shown;
      bool inView = true;
      while (r.frame() && UIController::instance && UIController::instance->inGamePassengers == quota) {
        const UIController& ui = *UIController::instance;
        ASSERT_EQ(sign->text, std::to_string(ui.inGamePassengers - ui.inGamePassengersLeft))
            << "after " << ui.inGamePassengersLeft << " boarded";
        shown.insert(sign->text);
        // Where the front end draws it: inside the view, in front of the camera, while the HUD is up.
        if (GameManager::instance->gameRunning && ui.inGamePnael->activeSelf() && !GameManager::instance->levelWon()) {
          const glm::vec2 screen(540.f, 960.f);
          const glm::vec3 p = eng::Camera::main(s.engine->scene)->WorldToScreenPoint(sign->transform().position(), screen);
          inView = inView && p.z > 0 && p.x > 20 && p.x < screen.x - 20 && p.y > 20 && p.y < screen.y - 20;
        }
      }
      EXPECT_TRUE(inView);
      // Every count from the quota down to none was shown (a level is won when none are left).
      EXPECT_EQ(shown.size(), static_cast<size_t>(quota) + 1);
      EXPECT_TRUE(shown.count("0"));
    }
    std::filesystem::remove_all(dir);
  }
}
