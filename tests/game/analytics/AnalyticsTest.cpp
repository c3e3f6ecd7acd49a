/*
 * Checks what the game sends to analytics, on the real scene with a back end that records events
 * instead of sending them. Some tests call the logging methods with chosen values, another presses
 * the start button and looks at what arrives. The level count lives in the fixture's store, so
 * event and store can be compared.
 */
#include <gtest/gtest.h>

#include "game/analytics/Analytics.h"
#include "game/core/GameManager.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

struct Events : GameFixture {
  // At least one event must have been logged: back() on an empty list is undefined.
  const eng::AnalyticsEvent& last() { return analytics.events().back(); }
  std::string param(const eng::AnalyticsEvent& e, const std::string& key) {
    for (const auto& p : e.params)
      if (p.name == key)
        return std::holds_alternative<int>(p.value) ? std::to_string(std::get<int>(p.value)) : std::get<std::string>(p.value);
    return "<none>";
  }
};

}  // namespace

TEST_F(Events, LevelStartNumbersLoopsAndNames) {
  frames(1);
  Analytics* a = Analytics::instance.get();
  GameManager* gm = GameManager::instance.get();
  struct Case {
    int index;
    bool bonus;
    const char *loop, *number, *name, *random, *type;
  };
  // Loops are 20 levels long: index 19 gives 19 / 20 + 1 = loop 1, number 20, and index 20 gives
  // loop 2, number 1.
  const Case cases[] = {
      {0, false, "1", "1", "level_1", "0", "normal"},
      {19, false, "1", "20", "level_20", "0", "normal"},
      {20, false, "2", "1", "level_1", "1", "normal"},
      {7, true, "1", "8", "bonus_level_1", "1", "bonus"},
  };
  int count = store.GetInt("level_count");
  for (const Case& c : cases) {
    gm->isBonusLevel = c.bonus;
    a->LogLevelStartedEvent(c.index);
    const auto& e = last();
    EXPECT_EQ(e.name, "level_start");
    // The event carries the count after its own increase, hence the pre-increment.
    EXPECT_EQ(param(e, "level_count"), std::to_string(++count)) << c.index;
    EXPECT_EQ(param(e, "level_loop"), c.loop) << c.index;
    EXPECT_EQ(param(e, "level_number"), c.number) << c.index;
    EXPECT_EQ(param(e, "level_name"), c.name) << c.index;
    EXPECT_EQ(param(e, "level_random"), c.random) << c.index;
    EXPECT_EQ(param(e, "level_type"), c.type) << c.index;
  }
  // Parameters in the listed order.
  std::vector<std::string> keys;
  for (const auto& p : last().params) keys.push_back(p.name);
  EXPECT_EQ(keys, (std::vector<std::string>{"level_count", "level_loop", "level_name", "level_random", "level_number",
                                            "level_type"}));
  EXPECT_EQ(analytics.flushed(), analytics.events().size());  // each event is flushed as it goes
}

TEST_F(Events, LevelFinishTruncatesProgressAndTime) {
  frames(1);
  // 0.375 is 37.5 percent, cut to 37; rounding would give 38, and 13 for the time. Index 3 is sent
  // as level 4.
  Analytics::instance->LogLevelCompleteEvent(3, "lose", 12.9f, 0.375f);
  const auto& e = last();
  EXPECT_EQ(e.name, "level_finish");
  EXPECT_EQ(param(e, "progress"), "37");
  EXPECT_EQ(param(e, "time"), "12");
  EXPECT_EQ(param(e, "result"), "lose");
  EXPECT_EQ(param(e, "level_number"), "4");
}

TEST_F(Events, StartButtonSendsLevelStart) {
  frames(2);
  analytics.clear();
  pressStart();
  ASSERT_EQ(analytics.events().size(), 1u);
  EXPECT_EQ(analytics.events()[0].name, "level_start");
  EXPECT_EQ(store.GetInt("level_count"), 1);
}

TEST_F(Events, TheSceneBoundsTheDeviceLog) {
  // No frame has run, so loading the scene must already have set the limit.
  EXPECT_GT(analytics.logLimit(), 0);
}
