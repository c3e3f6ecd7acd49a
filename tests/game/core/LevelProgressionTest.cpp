/*
 * Checks how LevelProgression hands out levels and restores skins, using a hand-built scene and an
 * in-memory store. A test calls build(), adds the skins or spacing it needs, then wake(), which is
 * when the component reads the store. LevelFor takes a zero-based index and a scratch Level:
 * inside the list it returns the authored entry, past the end it fills the scratch and returns
 * that, deriving it from the last authored level.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/core/GamePreferences.h"
#include "game/core/LevelProgression.h"

namespace {

struct Catalogue : ::testing::Test {
  eng::MemoryStore store;
  eng::SlotTable slots;
  eng::Time time;
  // Takes slots and time, so it is declared after both; members are destroyed in reverse order,
  // and the scene goes first of the three.
  eng::Scene scene{slots, time};
  LevelProgression* lp = nullptr;

  GamePreferences::Scope prefs{store};
  void TearDown() override {
    scene.teardown();
  }

  Skins& skin(const std::string& name, int coin = 5) {
    eng::GameObject& t = scene.CreateTemplate(name);
    Skins& s = t.AddComponent<Skins>();
    s.skinName = name;
    s.coinValue = coin;
    return s;
  }

  // Builds the catalogue with `n` authored levels; the component wakes when it is added.
  void build(int n, float lastSpeed = 3.f) {
    eng::GameObject& o = scene.CreateObject("LevelProgression");
    // Keeps the component asleep while it is filled; otherwise it would wake with an empty Levels
    // list.
    o.SetActive(false);
    lp = &o.AddComponent<LevelProgression>();
    for (int i = 0; i < n; ++i) {
      Level l;
      l.personsInLevel = 10 + i;
      l.levelSpeed = i == n - 1 ? lastSpeed : 2.f;
      lp->Levels.push_back(l);
    }
    lp->Levels[0].allowLog = true;  // authored flag
    lp->showZipAfterLevel = 5;
    lp->showSmallBoatsfterLevel = 8;
    lp->showLogAfterLevel = 12;
    lp->showFishAfterLevel = 15;
    lp->ShowBridgesAfter = 3;
    lp->ShowEmptyingAfter = 25;
  }
  void wake() { lp->gameObject().SetActive(true); }
};

}  // namespace

// A computed level adds 5 persons to the last authored count, plus 5 for each ten its shown number
// (L + 1) has passed since the first computed level, and 0.05 speed per level past the list. With
// 20 levels, L = 39 is shown as 40, two tens on from 21: 29 + 5 + 5 * 2 = 44 persons, and 3 + 20 *
// 0.05 = 4.0 speed.
TEST_F(Catalogue, ComputedLevelsBeyondTheList) {
  struct Row {
    int n, L, persons;
    float speed;
  };
  // P = 10 + (n - 1), S = 3.
  const Row rows[] = {
      {20, 19, 29, 3.f},        {20, 20, 29 + 5, 3.05f}, {20, 28, 29 + 5, 3.45f}, {20, 29, 29 + 10, 3.5f},
      {20, 39, 29 + 15, 4.0f},  {20, 119, 29 + 55, 8.0f}, {19, 19, 28 + 5, 3.05f}, {19, 18, 28, 3.f},
      // A stored level at the largest int is played as the one below it: L + 1 must fit.
      {20, 2147483647, 29 + 5 + 5 * (214748364 - 2), 12.5f}, {20, 2147483646, 29 + 5 + 5 * (214748364 - 2), 12.5f},
  };
  for (const Row& r : rows) {
    build(r.n);
    wake();
    Level computed;
    const Level* l = lp->LevelFor(r.L, computed);
    EXPECT_EQ(l->personsInLevel, r.persons) << "N=" << r.n << " L=" << r.L;
    EXPECT_NEAR(l->levelSpeed, r.speed, 1e-4) << "N=" << r.n << " L=" << r.L;
    EXPECT_EQ(l == &computed, r.L >= r.n) << "authored levels are handed out themselves";
    scene.Destroy(lp->gameObject());
    scene.endFrame();
  }
}

TEST_F(Catalogue, SpeedCeiling) {
  build(20, 12.6f);
  wake();
  Level computed;
  // 12.6 + 0.05 would be 12.65, so the cap of 12.5 applies, even though that is slower than the
  // last authored level.
  EXPECT_FLOAT_EQ(lp->LevelFor(20, computed)->levelSpeed, 12.5f);
  EXPECT_FLOAT_EQ(lp->LevelFor(19, computed)->levelSpeed, 12.6f);  // authored keeps its own
}

// A computed level keeps the last authored level's ship spacing (or the spawner's, with none).
TEST_F(Catalogue, ComputedLevelsKeepTheLastSpacing) {
  for (const float spacing : {0.f, 0.8f}) {
    build(20);
    lp->Levels[0].shipRepeatTime_Min = 3.f;
    lp->Levels[0].shipRepeatTime_Max = 4.f;
    lp->Levels[19].shipRepeatTime_Min = spacing;
    lp->Levels[19].shipRepeatTime_Max = 2 * spacing;
    wake();
    Level computed;
    EXPECT_FLOAT_EQ(lp->LevelFor(0, computed)->shipRepeatTime_Min, 3.f);
    for (int L : {20, 57}) {
      const Level* l = lp->LevelFor(L, computed);
      EXPECT_FLOAT_EQ(l->shipRepeatTime_Min, spacing) << L;
      EXPECT_FLOAT_EQ(l->shipRepeatTime_Max, 2 * spacing) << L;
    }
    scene.Destroy(lp->gameObject());
    scene.endFrame();
  }
}

// A flag is raised when the shown number, index + 1, is greater than its threshold, so equality is
// not enough.
TEST_F(Catalogue, ThresholdsRaiseFlagsFromTheNextShownLevel) {
  build(20);
  wake();
  Level computed;
  Level* l4 = lp->LevelFor(4, computed);  // shown 5: zip threshold 5 not passed
  EXPECT_FALSE(l4->allowZipLine);
  EXPECT_TRUE(l4->allowBridges);
  Level* l5 = lp->LevelFor(5, computed);  // shown 6
  EXPECT_TRUE(l5->allowZipLine);
  EXPECT_FALSE(l5->allowSmallBoats);
  Level* first = lp->LevelFor(0, computed);
  EXPECT_TRUE(first->allowLog);  // authored flag kept
  EXPECT_FALSE(first->allowBridges);
  Level* c = lp->LevelFor(30, computed);  // computed: only what its number allows
  EXPECT_TRUE(c->allowZipLine && c->allowSmallBoats && c->allowLog && c->allowFish && c->allowBridges &&
              c->allowEmptying);
  // Refills the same scratch level, so the flags of c have to be read before this call: c and c2
  // point to one object. Index 20 is shown as 21, below the emptying threshold of 25.
  Level* c2 = lp->LevelFor(20, computed);
  EXPECT_FALSE(c2->allowEmptying);
}

// With no resetStore key, waking ignores the authored active status, clears upgrade levels except
// those of the basic characters, and writes the key.
TEST_F(Catalogue, SkinsRestoredOnAFreshStore) {
  build(1);
  std::vector<Skins*> chars;
  for (int i = 0; i < 4; ++i) {
    Skins& s = skin("char" + std::to_string(i));
    s.skinStatus = SkinSatus::active;
    s.upgradeLevel = 3;
    chars.push_back(&s);
    lp->characterSkins.push_back(s.ref<Skins>());
  }
  Skins& e = skin("lighthouse");
  e.skinStatus = SkinSatus::active;
  e.upgradeLevel = 2;
  lp->elementSkins.push_back(e.ref<Skins>());
  wake();
  EXPECT_EQ(LevelProgression::instance.get(), lp);
  EXPECT_TRUE(store.HasKey("resetStore"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(chars[i]->skinStatus, SkinSatus::locked) << i;
  EXPECT_EQ(chars[0]->upgradeLevel, 3);  // basic characters are not reset, only read as locked
  EXPECT_EQ(chars[2]->upgradeLevel, 0);
  EXPECT_EQ(e.skinStatus, SkinSatus::locked);
  EXPECT_EQ(e.upgradeLevel, 0);
}

// With resetStore already present the stored values survive. A character's number is its upgrade
// level plus one, so 1 gives level 0 and 3 gives level 2, capped at MaxUpgradeLevel; an element's
// is a plain bought flag.
TEST_F(Catalogue, SkinsRestoredFromStoredValues) {
  store.SetInt("resetStore", 1);
  store.SetInt("char2", 1);
  store.SetInt("char3", 3);
  store.SetInt("char1", 2147483647);  // past the last upgrade: prices and coin values would overflow
  store.SetInt("lighthouse", 2);
  store.SetInt("well", 1);
  build(1);
  std::vector<Skins*> chars;
  for (int i = 0; i < 4; ++i) {
    chars.push_back(&skin("char" + std::to_string(i)));
    lp->characterSkins.push_back(chars.back()->ref<Skins>());
  }
  Skins& lighthouse = skin("lighthouse");
  Skins& well = skin("well");
  lp->elementSkins = {lighthouse.ref<Skins>(), well.ref<Skins>()};
  wake();
  EXPECT_EQ(chars[2]->skinStatus, SkinSatus::active);
  EXPECT_EQ(chars[2]->upgradeLevel, 0);
  EXPECT_EQ(chars[3]->skinStatus, SkinSatus::active);
  EXPECT_EQ(chars[3]->upgradeLevel, 2);
  EXPECT_EQ(chars[1]->upgradeLevel, LevelProgression::MaxUpgradeLevel);
  EXPECT_EQ(lighthouse.skinStatus, SkinSatus::locked);  // only exactly 1 is bought
  EXPECT_EQ(well.skinStatus, SkinSatus::active);
}
