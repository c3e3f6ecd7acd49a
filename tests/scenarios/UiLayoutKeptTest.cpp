// The UI's kept layout against one made afresh, every frame of real play: whatever the game does
// to its screens (panels, counters, punches, pooled effects), the list the hit test and the
// renderer use must be the one a full layout gives. The scene's invariants (checkHierarchy: the
// flags the frame loops read in place of the handles among them) are held every frame as well.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/Runner.h"
#include "common/GameOptions.h"
#include "common/TempDir.h"

namespace {

bool same(const std::vector<eng::UIDrawItem>& a, const std::vector<eng::UIDrawItem>& b, std::string& why) {
  if (a.size() != b.size()) {
    why = "kept " + std::to_string(a.size()) + " items, afresh " + std::to_string(b.size());
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].graphic != b[i].graphic || !(a[i].rect == b[i].rect) || a[i].scale != b[i].scale ||
        a[i].canvas != b[i].canvas) {
      why = "item " + std::to_string(i) + " (" + b[i].graphic->gameObject().path() + ") differs";
      return false;
    }
  return true;
}

TEST(UiLayoutKept, EqualsAFreshLayoutEveryFrameOfPlay) {
  for (const char* bot : {"perfect", "random", "human"}) {
    TempDir dir((std::string("dockhop-uikept-") + bot).c_str());
    app::Options o = GameOptions(dir.path, bot);
    o.levels = 4;
    o.frames = 12000;
    app::GameSession s;
    std::string err;
    ASSERT_EQ(app::OpenSession(o, 7, {}, s, err), 0) << err;
    app::Runner r(s, o, nullptr, 7);
    long frames = 0, changes = 0;
    size_t lastSize = 0;
    bool more = true;
    while (more) {
      more = r.frame();
      ++frames;
      const auto& kept = s.engine->ui.drawList();
      std::string why;
      ASSERT_TRUE(same(kept, s.engine->ui.layoutNow(), why)) << bot << " bot, frame " << frames << ": " << why;
      ASSERT_EQ(s.engine->scene.checkHierarchy(), "") << bot << " bot, frame " << frames;
      changes += kept.size() != lastSize;
      lastSize = kept.size();
    }
    // Screens came and went: the check saw the UI change, not one still picture.
    EXPECT_GT(changes, 3) << bot;
  }
}

}  // namespace
