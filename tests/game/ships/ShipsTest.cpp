/*
 * Tests ships from spawning to removal: seats and the fever count, the sail along the lane, the
 * choice of boat set, the spacing between ships, and the key that one ship of a level may carry.
 * Some tests place a ship from a named template to get an exact kind, while others let
 * ShipGenerator draw it and then look for objects tagged "Ship". The level, keys and active boat
 * skins are read from the save, so a test writes them before the call that depends on them.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/BoxCollider.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/core/LevelProgression.h"
#include "game/dock/Player.h"
#include "game/ships/ShipGenerator.h"
#include "game/ships/ShipMovement.h"
#include "game/world/WorldGenerator.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

struct Ships : GameFixture {
  // Makes a ship of a chosen kind without the generator, so no draw or key rule takes part.
  // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
  ShipMovement& spawn(const char* tmpl) {
    eng::GameObject* t = engine->scene.FindTemplate(tmpl);
    EXPECT_NE(t, nullptr) << tmpl;
    return *engine->scene.Instantiate(*t, glm::vec3(0, 0, -50), glm::quat(1, 0, 0, 0)).GetComponent<ShipMovement>();
  }
};

// Starts from saved level 1, an odd one, with ship1 as the active boat.
struct SecondLevel : Ships {
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("ship1", 2);
    store.SetInt("level", 1);
  }
};

}  // namespace

TEST_F(Ships, SeatsFillToTheLastAndAFullShipCountsOnce) {
  ShipMovement& s = spawn("Ship_ship1_Boat");
  ASSERT_EQ(s.pessengerPositions.size(), 4u);
  Player* p = Player::instance.get();
  for (int i = 0; i < 4; ++i) s.FillPostion();
  EXPECT_TRUE(s.maxReached);
  // This is the index of the last seat taken and not a count, so four seats end at 3.
  EXPECT_EQ(s.filledPostion, 3);
  EXPECT_EQ(p->feverShipCount, 1);
  s.FillPostion();  // a fifth passenger goes onto the last seat and counts nothing
  EXPECT_EQ(s.filledPostion, 3);
  EXPECT_EQ(p->feverShipCount, 1);
  ShipMovement& f = spawn("FeverShip");
  for (size_t i = 0; i < f.pessengerPositions.size(); ++i) f.FillPostion();
  EXPECT_TRUE(f.maxReached);
  EXPECT_EQ(p->feverShipCount, 1);  // a full fever ship never counts
}

TEST_F(Ships, ThirdFullShipBringsTheFeverShip) {
  frames(2);
  // Drops the sounds of the first frames, so that the counts below belong to these ships alone.
  audio.plays.clear();
  Player* p = Player::instance.get();
  for (int k = 0; k < 3; ++k) {
    ShipMovement& s = spawn("Ship_ship1_Boat");
    for (int i = 0; i < 4; ++i) s.FillPostion();
  }
  // The third full ship takes the count to 3, and it goes back to 0 within the same call.
  EXPECT_EQ(p->feverShipCount, 0);
  EXPECT_EQ(plays("BoatFull"), 3);
  frames(2);
  int fever = 0;
  std::vector<eng::GameObject*> ships;
  engine->scene.FindGameObjectsWithTag("Ship", ships);
  for (auto* o : ships) fever += o->GetComponent<ShipMovement>()->feverShip;
  EXPECT_EQ(fever, 1);
  EXPECT_EQ(plays("FeverShipPop"), 1);
}

TEST_F(Ships, RemoveRaftShrinksAndDestroysWithCollidersOff) {
  ShipMovement& s = spawn("Ship_ship1_Boat");
  // The ship is destroyed during the test, so a Ref is kept: it turns false once the object is
  // gone, where a plain reference would dangle.
  eng::Ref<eng::GameObject> ship = s.gameObject().ref();
  s.RemoveRaft();
  EXPECT_FALSE(s.GetComponent<eng::BoxCollider>()->enabled());
  engine->time.timeScale = 1;
  // The ship outlives 44 frames (0.73 s) but not 46 (0.77 s), which puts the end of the shrinking
  // at about 0.75 s.
  frames(44);
  EXPECT_TRUE(ship);
  frames(2);
  EXPECT_FALSE(ship);
}

TEST_F(Ships, ShipSailsItsLaneAndIsRemovedAtTheThirdWaypoint) {
  ShipMovement& s = spawn("Ship_ship1_Boat");
  eng::Ref<eng::GameObject> ship = s.gameObject().ref();
  const float destZ = GameManager::instance->shipDestinations[0]->transform.position().z;
  // The Ref is tested first, so s is not touched once the ship is gone. The next assert then tells
  // a reached waypoint from a ship that vanished early.
  ASSERT_TRUE(until([&] { return !ship || s.wayPointReachedForTest(); }, 3000));
  ASSERT_TRUE(ship);
  EXPECT_GT(ship->transform.position().z, destZ);  // it left the approach line for the lane
  ASSERT_TRUE(until([&] { return !ship; }, 300));
}

TEST_F(Ships, LastActiveBoatSkinChoosesTheSet) {
  ShipGenerator* g = ShipGenerator::instance.get();
  LevelProgression* lp = LevelProgression::instance.get();
  store.SetInt("ship2", 2);
  store.SetInt("ship4", 2);
  g->GenerateNewBoats();
  // Both ship2 and ship4 are saved as active, and the later one wins: ship4 is at index 3 of the
  // skins.
  EXPECT_EQ(g->shipsToGenarate[0].get(), lp->boatsSkins[3].boatTemplates[0].get());
  // A saved 1 means owned but not active, so no skin asks for its set now.
  store.SetInt("ship1", 1);
  store.SetInt("ship2", 1);
  store.SetInt("ship4", 1);
  g->GenerateNewBoats();  // none active: the set stays
  EXPECT_EQ(g->shipsToGenarate[0].get(), lp->boatsSkins[3].boatTemplates[0].get());
}

// The level's own spacing when it gives one, the spawner's range otherwise; the routine waits
// within it between two ships.
TEST_F(Ships, ShipsComeAtTheLevelsSpacing) {
  ShipGenerator* g = ShipGenerator::instance.get();
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(g && gm && gm->CurrentLevelProgression);
  Level& level = *gm->CurrentLevelProgression;
  // Zero stands for no spacing of the level's own, which sends both limits back to the spawner's
  // range. The level is held by reference, so the generator sees each change.
  level.shipRepeatTime_Min = level.shipRepeatTime_Max = 0;
  EXPECT_FLOAT_EQ(g->IntervalMin(), g->repeatTime_Min);
  EXPECT_FLOAT_EQ(g->IntervalMax(), g->repeatTime_Max);
  level.shipRepeatTime_Min = level.shipRepeatTime_Max = 0.5f;
  EXPECT_FLOAT_EQ(g->IntervalMin(), 0.5f);
  EXPECT_FLOAT_EQ(g->IntervalMax(), 0.5f);
  frames(1);
  engine->time.timeScale = 1;
  // Set by hand, since this test does not go through StartGame.
  gm->gameNotFinished = true;
  g->StartGeneartingShips();
  auto count = [&] {
    std::vector<eng::GameObject*> ships;
    engine->scene.FindGameObjectsWithTag("Ship", ships);
    return ships.size();
  };
  // Taken after the start, so a ship sent at once would be part of the base and only the later
  // ones are measured.
  const size_t before = count();
  frames(31);  // 0.52 s: one ship at 0.5 s
  EXPECT_EQ(count(), before + 1);
  // Now 61 frames, or 1.02 s, have passed, which is just beyond the second wait of 0.5 s.
  frames(30);
  EXPECT_EQ(count(), before + 2);
}

TEST_F(Ships, DrawRangesOfSmallBoatAndPlane) {
  ShipGenerator* g = ShipGenerator::instance.get();
  WorldGenerator* w = WorldGenerator::instance.get();
  frames(1);
  // Calls the generator n times and counts the new ships by name. Each is found by comparing the
  // tagged ships before and after the call, so ships left from earlier draws are not counted
  // again.
  auto draw = [&](int n) {
    std::map<std::string, int> seen;
    for (int i = 0; i < n; ++i) {
      std::vector<eng::GameObject*> before, after;
      engine->scene.FindGameObjectsWithTag("Ship", before);
      g->GenearteShip();
      engine->scene.FindGameObjectsWithTag("Ship", after);
      for (auto* o : after)
        if (std::find(before.begin(), before.end(), o) == before.end()) ++seen[o->name];
    }
    return seen;
  };
  struct Case {
    int level;
    bool small;
    bool expectSmall, expectPlane;
  };
  // At level 16 the small boat comes only when the world uses it, and the plane does not come at
  // all; at 17 both come without the flag. The checks rest on 200 draws: a kind with a chance of 1
  // in 20 would be missed about once in 28,000 runs.
  for (const Case c : {Case{16, false, false, false}, Case{16, true, true, false}, Case{17, false, true, true}}) {
    store.SetInt("level", c.level);
    g->StartGeneartingShips();
    w->usingSmallBoat = c.small;
    auto seen = draw(200);
    EXPECT_EQ(seen.count("Ship_ship1_Small(Clone)") > 0, c.expectSmall) << c.level << " " << c.small;
    EXPECT_EQ(seen.count("Ship_ship1_Plane(Clone)") > 0, c.expectPlane) << c.level << " " << c.small;
    // Indexing a map adds a missing name with 0, so a boat that never came fails the check as 0 >
    // 0.
    EXPECT_GT(seen["Ship_ship1_Boat(Clone)"], 0);
  }
}

TEST_F(SecondLevel, KeyRuleInItsOrder) {
  ShipGenerator* g = ShipGenerator::instance.get();
  GameManager* gm = GameManager::instance.get();
  frames(1);
  auto keyShips = [&] {
    int n = 0;
    std::vector<eng::GameObject*> ships;
    engine->scene.FindGameObjectsWithTag("Ship", ships);
    // A key reference counts as 1 when it is set and 0 when it is empty.
    for (auto* o : ships) n += static_cast<bool>(o->GetComponent<ShipMovement>()->keyShipObject);
    return n;
  };
  // Before play starts no ship carries a key, even on an odd level.
  for (int i = 0; i < 20; ++i) g->GenearteShip();
  EXPECT_EQ(keyShips(), 0);
  gm->StartGame();
  struct Case {
    const char* what;
    int level, hammers;
    bool bonus;
    int expected;
  };
  // Each of the first three rows breaks one condition, and the last meets them all: an odd level,
  // fewer than three keys held and no bonus level. Two held keys still leave room for a third.
  for (const Case c : {Case{"even level", 2, 0, false, 0}, Case{"three keys held", 1, 3, false, 0},
                       Case{"bonus level", 1, 0, true, 0}, Case{"odd level", 1, 2, false, 1}}) {
    store.SetInt("level", c.level);
    store.SetInt("hammers", c.hammers);
    gm->isBonusLevel = c.bonus;
    // Cleared so that each row begins like a fresh level; once it is set, no further ship of that
    // level gets a key.
    gm->keyGenerated = false;
    // Ships from earlier rows are still in the scene, so only the difference counts for this row.
    const int before = keyShips();
    for (int i = 0; i < 40; ++i) g->GenearteShip();
    EXPECT_EQ(keyShips() - before, c.expected) << c.what;  // at most one per level
    EXPECT_EQ(gm->keyGenerated, c.expected == 1) << c.what;
  }
}

TEST_F(SecondLevel, BoardingTakesTheKeyOncePerLevel) {
  GameManager* gm = GameManager::instance.get();
  ShipMovement& a = spawn("Ship_ship1_Boat");
  ShipMovement& b = spawn("Ship_ship1_Boat");
  // Both ships get a key by hand, which the generator would not do within one level, to show that
  // boarding has its own limit.
  for (ShipMovement* s : {&a, &b}) {
    eng::GameObject& key = engine->scene.Instantiate(*engine->scene.FindTemplate("Key"), &s->transform());
    s->keyShipObject = key.ref();
  }
  // A Ref of the test's own, so the key can still be followed after it leaves the ship.
  eng::Ref<eng::GameObject> keyA = a.keyShipObject;
  a.FillPostion();
  EXPECT_TRUE(a.keyTaken);
  EXPECT_TRUE(gm->keyCaptured);
  // The layer changes during the boarding call itself, before any frame has run.
  EXPECT_EQ(keyA->layer, 5);
  b.FillPostion();
  EXPECT_FALSE(b.keyTaken);  // the level's key is already taken
  frames(40);
  EXPECT_FALSE(keyA);  // it flew to the HUD and is gone
}
