#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/store/MemoryStore.h"
#include "game/core/GameComponents.h"
#include "game/core/GamePreferences.h"
#include "game/common/GameFixture.h"

namespace {

// Sets the first `key` found in the scene data to `value`; false when there is none.
bool setFirst(nlohmann::json& j, const std::string& key, const nlohmann::json& value) {
  if (j.is_object()) {
    if (auto it = j.find(key); it != j.end() && (it->is_number() || it->is_array())) {
      *it = value;
      return true;
    }
    for (auto& [k, v] : j.items())
      if (setFirst(v, key, value)) return true;
  } else if (j.is_array()) {
    for (auto& v : j)
      if (setFirst(v, key, value)) return true;
  }
  return false;
}

// The main scene's data, to be changed by a case before loading.
nlohmann::json mainScene() {
  std::ifstream in(dh::test::MainScene());
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// Loads scene data as the game would: its errors, a line each, and whether it loaded.
std::pair<bool, std::string> load(const nlohmann::json& scene) {
  eng::ComponentRegistry types;
  eng::RegisterEngineComponents(types);
  RegisterGameComponents(types);
  eng::MemoryStore store;
  GamePreferences::Scope use(store);
  eng::Engine e(1);
  e.store = &store;
  const eng::LoadResult r = eng::loadSceneFromString(e.scene, types, scene.dump(), "MainGame.json");
  std::string all;
  for (const std::string& line : r.errors) all += line + "\n";
  return {r.ok(), all};
}

}  // namespace

// Prices and speeds are multiplied and summed by the game: values past their maximum are refused
// before play, with the field named.
TEST(SceneLimits, PricesCoinValuesAndSpeedsHaveAMaximum) {
  struct Case {
    const char* key;
    nlohmann::json value;
  };
  const Case cases[] = {
      {"skinPrice", 600000000},      {"coinValue", 2000000},         {"levelSpeed", 1000.0},
      {"randomPrices", {1000, 2000000000}}, {"obstacleSpeed", 500.0}, {"personsInLevel", 2000000000},
      {"showLogAfterLevel", 2147483647},
  };
  for (const Case& c : cases) {
    nlohmann::json scene = mainScene();
    ASSERT_TRUE(setFirst(scene, c.key, c.value)) << c.key;
    const auto [ok, all] = load(scene);
    EXPECT_FALSE(ok) << c.key;
    EXPECT_NE(all.find(std::string(c.key)), std::string::npos) << c.key << ":\n" << all;
    EXPECT_NE(all.find("above the maximum"), std::string::npos) << c.key << ":\n" << all;
  }
}

namespace {
nlohmann::json* firstLevels(nlohmann::json& j) {
  if (j.is_object()) {
    if (auto it = j.find("Levels"); it != j.end() && it->is_array()) return &*it;
    for (auto& [k, v] : j.items())
      if (nlohmann::json* r = firstLevels(v)) return r;
  } else if (j.is_array()) {
    for (auto& v : j)
      if (nlohmann::json* r = firstLevels(v)) return r;
  }
  return nullptr;
}
}  // namespace

// A level's own ship spacing comes as a pair, the shorter first; a level without one (as older
// scenes have) loads and leaves the spacing to the spawner.
TEST(SceneLimits, LevelShipSpacing) {
  struct Case {
    nlohmann::json min, max;  // null: left out
    const char* error;        // nullptr: loads
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr},
      {1.0, 2.0, nullptr},
      {2.0, 1.0, "must not be below shipRepeatTime_Min"},
      {1.0, nullptr, "must be given with shipRepeatTime_Min"},
      {nullptr, 1.0, "must be given with shipRepeatTime_Min"},
      {-1.0, 1.0, "below the minimum"},
      {1.0, 100.0, "above the maximum"},
  };
  for (const Case& c : cases) {
    nlohmann::json scene = mainScene();
    nlohmann::json* levels = firstLevels(scene);
    ASSERT_TRUE(levels && !levels->empty());
    for (auto& l : *levels) {
      l.erase("shipRepeatTime_Min");
      l.erase("shipRepeatTime_Max");
    }
    if (!c.min.is_null()) (*levels)[0]["shipRepeatTime_Min"] = c.min;
    if (!c.max.is_null()) (*levels)[0]["shipRepeatTime_Max"] = c.max;
    const auto [ok, all] = load(scene);
    if (!c.error) {
      EXPECT_TRUE(ok) << c.min << " " << c.max << ":\n" << all;
    } else {
      EXPECT_FALSE(ok) << c.min << " " << c.max;
      EXPECT_NE(all.find(c.error), std::string::npos) << c.min << " " << c.max << ":\n" << all;
      EXPECT_NE(all.find("shipRepeatTime_M"), std::string::npos) << all;
    }
  }
}
