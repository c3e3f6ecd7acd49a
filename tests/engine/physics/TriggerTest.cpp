#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"

using namespace eng;
using eng::test::PhysicsScene;
using eng::test::Recorder;
using eng::test::squeezed;
using Log = std::vector<std::string>;

namespace {

// A trigger zone at the origin and a box that can be moved through it.
struct Zone : PhysicsScene {
  Log log;
  BoxCollider* zone;
  BoxCollider* ship;
  Zone(bool shipHasBody = true) {
    zone = &collider("zone", {0, 0, 0});
    zone->isTrigger = true;
    zone->size = {2, 2, 2};
    zone->gameObject().AddComponent<Recorder>().log = &log;
    ship = &collider("ship", {-5, 0, 0});
    if (shipHasBody) ship->gameObject().AddComponent<Rigidbody>().isKinematic = true;
    ship->gameObject().AddComponent<Recorder>().log = &log;
  }
  void place(float x) {
    test::SetLocalAxis(ship->transform(), 0, x);
    physics.step(0.02f);
  }
};

}  // namespace

TEST(Trigger, EnterStayExitReachBothSides) {
  Zone z;
  z.place(-5);
  EXPECT_TRUE(z.log.empty());
  z.place(-1.2f);  // touching faces overlap by 0.3 along x
  EXPECT_EQ(z.log, (Log{"zone:enter:ship", "ship:enter:zone"}));
  z.log.clear();
  z.place(0);
  z.place(0.5f);
  EXPECT_EQ(z.log, (Log{"zone:stay:ship", "ship:stay:zone", "zone:stay:ship", "ship:stay:zone"}));
  z.log.clear();
  z.place(3);
  EXPECT_EQ(z.log, (Log{"zone:exit:ship", "ship:exit:zone"}));
  z.log.clear();
  z.place(4);
  EXPECT_TRUE(z.log.empty());
  EXPECT_EQ(z.physics.contactCount(), 0u);
}

TEST(Trigger, NeedsABodyOnOneSide) {
  Zone z(false);
  z.place(0);
  EXPECT_TRUE(z.log.empty());
  // The body may sit on the zone's side as well, and a body on an ancestor counts.
  GameObject& rig = z.scene.CreateObject("rig");
  z.zone->transform().SetParent(&rig.transform);
  rig.AddComponent<Rigidbody>().isKinematic = true;
  rig.AddComponent<Recorder>().log = &z.log;
  z.place(0);
  EXPECT_EQ(z.log, (Log{"zone:enter:ship", "rig:enter:ship", "ship:enter:zone"}));
}

TEST(Trigger, WorksThroughTheEngineFrameOrder) {
  Zone z;
  // 1 unit a frame: in at x = -1.5 and out at 1.5, on the fixed steps of 60 frames a second.
  for (int i = 0; i <= 10; ++i) {
    test::SetLocalAxis(z.ship->transform(), 0, -5.f + static_cast<float>(i));
    z.frame();
  }
  const Log s = squeezed(z.log);
  ASSERT_GE(s.size(), 4u);
  EXPECT_EQ(s.front(), "zone:enter:ship");
  EXPECT_EQ(s[s.size() - 2], "zone:exit:ship");
  EXPECT_EQ(s.back(), "ship:exit:zone");
}

// Switching a collider off, its object off, or destroying it while inside ends the contact at once.
TEST(Trigger, LeavingByDisableDeactivateOrDestroySendsExit) {
  struct Case {
    const char* name;
    void (*leave)(Zone&);
    void (*back)(Zone&);
    Log exits;  // who hears of it
  };
  const Case cases[] = {
      {"collider disabled", [](Zone& z) { z.ship->setEnabled(false); }, [](Zone& z) { z.ship->setEnabled(true); },
       {"zone:exit:ship", "ship:exit:zone"}},
      {"object deactivated", [](Zone& z) { z.ship->gameObject().SetActive(false); },
       [](Zone& z) { z.ship->gameObject().SetActive(true); }, {"zone:exit:ship"}},
      {"zone deactivated", [](Zone& z) { z.zone->gameObject().SetActive(false); },
       [](Zone& z) { z.zone->gameObject().SetActive(true); }, {"ship:exit:zone"}},
      {"object destroyed", [](Zone& z) { z.scene.Destroy(z.ship->gameObject()); }, nullptr, {"zone:exit:ship"}},
      {"collider destroyed", [](Zone& z) { z.scene.Destroy(*z.ship); }, nullptr,
       {"zone:exit:ship", "ship:exit:zone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Zone z;
    z.place(0);
    z.log.clear();
    c.leave(z);
    z.scene.endFrame();  // destroys land here
    EXPECT_EQ(z.log, c.exits);
    EXPECT_EQ(z.physics.contactCount(), 0u);
    z.log.clear();
    z.physics.step(0.02f);
    EXPECT_TRUE(z.log.empty());
    if (c.back) {
      c.back(z);
      z.physics.step(0.02f);
      EXPECT_EQ(z.log, (Log{"zone:enter:ship", "ship:enter:zone"}));
    }
  }
}

TEST(Trigger, DestroyedInTheSameFrameBeforeTheStepStillExits) {
  Zone z;
  z.place(0);
  z.log.clear();
  z.scene.Destroy(z.ship->gameObject());
  z.physics.step(0.02f);  // the object is dead but not yet removed
  EXPECT_EQ(z.log, (Log{"zone:exit:ship"}));
  z.log.clear();
  z.scene.endFrame();
  EXPECT_TRUE(z.log.empty());
}

namespace {
// Destroys whatever enters; disables a named collider on enter.
struct Killer : Behaviour<Killer> {
  static constexpr const char* TypeName = "Killer";
  Collider* disableOnEnter = nullptr;
  void OnTriggerEnter(Collider& other) override {
    if (disableOnEnter) disableOnEnter->setEnabled(false);
    scene().Destroy(other.gameObject());
  }
};
}  // namespace

TEST(Trigger, HandlersMayDestroyAndDisableDuringDelivery) {
  Zone z;
  BoxCollider& second = z.collider("second", {0, 0, 0});
  second.gameObject().AddComponent<Rigidbody>().isKinematic = true;
  second.gameObject().AddComponent<Recorder>().log = &z.log;
  test::SetLocalAxis(z.ship->transform(), 0, 0);
  Killer& k = z.zone->gameObject().AddComponent<Killer>();
  k.disableOnEnter = &second;
  z.physics.step(0.02f);
  // The zone hears of the ship, destroys it and switches off "second" before that pair is
  // delivered: the ship is told nothing after its object died, and "second" never entered.
  EXPECT_EQ(z.log, (Log{"zone:enter:ship"}));
  z.log.clear();
  z.scene.endFrame();
  EXPECT_EQ(z.log, (Log{"zone:exit:ship"}));
  EXPECT_EQ(z.physics.contactCount(), 0u);
}

TEST(Trigger, SwitchingIsTriggerAtRunTime) {
  PhysicsScene w;
  Log log;
  BoxCollider& dock = w.collider("dock", {0, 0, 0});
  dock.size = {4, 1, 4};
  dock.gameObject().AddComponent<Recorder>().log = &log;
  auto& cap = w.collider<CapsuleCollider>("passenger", {0, 0.9f, 0});
  cap.isTrigger = true;
  cap.radius = 0.25f;
  cap.height = 1.f;
  auto& rb = cap.gameObject().AddComponent<Rigidbody>();
  rb.isKinematic = true;
  cap.gameObject().AddComponent<Recorder>().log = &log;
  w.physics.step(0.02f);
  EXPECT_EQ(log, (Log{"dock:enter:passenger", "passenger:enter:dock"}));
  log.clear();
  // Solid and kinematic against a static dock: no contact at all.
  cap.isTrigger = false;
  w.physics.step(0.02f);
  EXPECT_EQ(log, (Log{"dock:exit:passenger", "passenger:exit:dock"}));
  log.clear();
  // Free: a solid contact, once, and the body is pushed up out of the dock.
  rb.isKinematic = false;
  rb.useGravity = false;
  w.physics.step(0.02f);
  EXPECT_EQ(log, (Log{"dock:hit:passenger", "passenger:hit:dock"}));
  EXPECT_NEAR(cap.transform().position().y, 1.f, 1e-3f);
  log.clear();
  // Back to a trigger: the solid contact ends silently and a trigger contact begins.
  test::SetLocalAxis(cap.transform(), 1, 0.9f);
  cap.isTrigger = true;
  w.physics.step(0.02f);
  EXPECT_EQ(log, (Log{"dock:enter:passenger", "passenger:enter:dock"}));
  EXPECT_NEAR(cap.transform().position().y, 0.9f, 1e-5f);
}

TEST(Trigger, DeliveryOrderFollowsDiscoveryAndExitsComeFirst) {
  PhysicsScene w;
  Log log;
  BoxCollider& zone = w.collider("zone", {0, 0, 0});
  zone.isTrigger = true;
  zone.size = {10, 2, 2};
  zone.gameObject().AddComponent<Recorder>().log = &log;
  std::vector<BoxCollider*> ships;
  for (const char* n : {"s1", "s2", "s3"}) {
    BoxCollider& s = w.collider(n, {20, 0, 0});
    s.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    ships.push_back(&s);
  }
  w.physics.step(0.02f);
  // Placed right to left: the sweep meets them in the other order, the events do not.
  test::SetLocalAxis(ships[0]->transform(), 0, 3);
  test::SetLocalAxis(ships[1]->transform(), 0, 0);
  test::SetLocalAxis(ships[2]->transform(), 0, -3);
  w.physics.step(0.02f);
  EXPECT_EQ(log, (Log{"zone:enter:s1", "zone:enter:s2", "zone:enter:s3"}));
  log.clear();
  // One leaves as another comes back: the exit is heard before the enter.
  test::SetLocalAxis(ships[0]->transform(), 0, 20);
  w.physics.step(0.02f);
  test::SetLocalAxis(ships[0]->transform(), 0, 3);
  test::SetLocalAxis(ships[2]->transform(), 0, 20);
  w.physics.step(0.02f);
  EXPECT_EQ(log, (Log{"zone:exit:s1", "zone:stay:s2", "zone:stay:s3", "zone:exit:s3", "zone:enter:s1",
                      "zone:stay:s2"}));
}

namespace {
// A handler that a type gets from a base of its own between it and Component.
template <class T>
struct HearsEnters : Behaviour<T> {
  Log* log = nullptr;
  void OnTriggerEnter(Collider& o) override { log->push_back(this->gameObject().name + ":inherited:" + o.gameObject().name); }
};
struct Inherits : HearsEnters<Inherits> {
  static constexpr const char* TypeName = "Inherits";
};
struct Deaf : Behaviour<Deaf> {
  static constexpr const char* TypeName = "Deaf";
};
}  // namespace

TEST(Trigger, ReachesHandlersInheritedFromABaseAndPassesOverTypesWithout) {
  Zone z;
  z.ship->gameObject().AddComponent<Deaf>();
  z.ship->gameObject().AddComponent<Inherits>().log = &z.log;
  z.place(0);
  EXPECT_EQ(z.log, (Log{"zone:enter:ship", "ship:enter:zone", "ship:inherited:zone"}));
}

namespace {
// Hears collisions only: trigger events pass it by.
struct HitsOnly : Behaviour<HitsOnly> {
  static constexpr const char* TypeName = "HitsOnly";
  int hits = 0;
  void OnCollisionEnter(const Collision&) override { ++hits; }
};
}  // namespace

// A trigger pair that no handler hears is still a contact to the queries, and leaves them when
// a side is disabled; a handler added mid-contact meets it as a new one.
TEST(Trigger, UnheardPairsStayContactsAndAHandlerAddedLaterMeetsThemAnew) {
  PhysicsScene w;
  BoxCollider& zone = w.collider("zone", {0, 0, 0});
  zone.isTrigger = true;
  zone.size = {2, 2, 2};
  BoxCollider& ship = w.collider("ship", {0.5f, 0, 0});
  ship.gameObject().AddComponent<Rigidbody>().isKinematic = true;
  ship.gameObject().AddComponent<HitsOnly>();
  BoxCollider& far = w.collider("far", {9, 0, 0});
  far.gameObject().AddComponent<Rigidbody>().isKinematic = true;
  w.physics.step(0.02f);
  EXPECT_TRUE(w.physics.inContact(zone, ship));
  EXPECT_TRUE(w.physics.inContact(ship, zone));
  EXPECT_FALSE(w.physics.inContact(zone, far));
  EXPECT_EQ(w.physics.contactCount(), 1u);
  ship.setEnabled(false);
  EXPECT_FALSE(w.physics.inContact(zone, ship));
  EXPECT_EQ(w.physics.contactCount(), 0u);
  ship.setEnabled(true);
  w.physics.step(0.02f);
  EXPECT_EQ(w.physics.contactCount(), 1u);

  Log log;
  zone.gameObject().AddComponent<Recorder>().log = &log;
  w.physics.step(0.02f);
  w.physics.step(0.02f);
  EXPECT_EQ(log, (Log{"zone:enter:ship", "zone:stay:ship"}));
  EXPECT_EQ(ship.gameObject().GetComponent<HitsOnly>()->hits, 0);
  EXPECT_EQ(w.physics.contactCount(), 1u);
}
