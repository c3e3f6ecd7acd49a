#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"

using namespace eng;
using eng::test::PhysicsScene;
using eng::test::Recorder;

namespace {

// A static dock box whose top is at y = 0, and a passenger capsule (0.5 from its centre to its
// feet) above it.
struct Dock : PhysicsScene {
  std::vector<std::string> log;
  BoxCollider* dock;
  CapsuleCollider* capsule;
  Rigidbody* body;
  Recorder* passenger;
  explicit Dock(float dropHeight) {
    dock = &collider("dock", {0, -0.5f, 0});
    dock->size = {6, 1, 6};
    dock->gameObject().AddComponent<Recorder>().log = &log;
    capsule = &collider<CapsuleCollider>("passenger", {0, 0.5f + dropHeight, 0});
    capsule->radius = 0.25f;
    capsule->height = 1.f;
    body = &capsule->gameObject().AddComponent<Rigidbody>();
    passenger = &capsule->gameObject().AddComponent<Recorder>();
    passenger->log = &log;
  }
  float feet() const { return capsule->transform().position().y - 0.5f; }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) physics.step(0.02f);
  }
};

}  // namespace

TEST(Body, FallsUnderGravity) {
  Dock d(100.f);
  d.run(1.f);
  // Semi-implicit Euler over 50 steps: v = g t, and the fall is close to g t^2 / 2.
  EXPECT_NEAR(d.body->velocity.y, -9.81f, 1e-3f);
  EXPECT_NEAR(100.f - d.feet(), 0.5f * 9.81f, 0.15f);
  EXPECT_TRUE(d.log.empty());
}

TEST(Body, LandsOnTheDockOnceAndRestsThere) {
  Dock d(2.f);
  d.run(3.f);
  EXPECT_NEAR(d.feet(), 0.f, 0.01f);
  EXPECT_NEAR(glm::length(d.body->velocity), 0.f, 0.25f);  // at most one step of gravity
  EXPECT_EQ(d.log, (std::vector<std::string>{"dock:hit:passenger", "passenger:hit:dock"}));
  ASSERT_EQ(d.passenger->collisions.size(), 1u);
  const Collision& c = d.passenger->collisions[0];
  EXPECT_EQ(c.gameObject, &d.dock->gameObject());
  EXPECT_EQ(c.collider, d.dock);
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_NEAR(c.normal.y, 1.f, 1e-4f);  // from the dock towards the passenger
  EXPECT_NEAR(c.point.y, 0.f, 0.1f);
  EXPECT_LT(c.relativeVelocity.y, -5.f);  // it came down fast
  EXPECT_EQ(d.physics.contactCount(), 1u);
}

TEST(Body, ImpulseLaunchesAndFrictionStopsTheSlide) {
  // Landing on the dock: the trigger capsule turns solid and the kinematic body free, then an
  // impulse of (1, 1, 1).
  Dock d(0.f);
  d.capsule->isTrigger = true;
  d.body->isKinematic = true;
  d.run(0.2f);
  EXPECT_NEAR(d.feet(), 0.f, 1e-5f);
  d.log.clear();
  d.body->AddForce({1, 1, 1}, ForceMode::Impulse);  // ignored while kinematic
  EXPECT_EQ(d.body->velocity, glm::vec3(0));
  d.capsule->isTrigger = false;
  d.body->isKinematic = false;
  d.body->AddForce({1, 1, 1}, ForceMode::Impulse);
  EXPECT_EQ(d.body->velocity, glm::vec3(1.f));
  d.run(0.06f);
  EXPECT_GT(d.feet(), 0.01f);  // in the air
  EXPECT_GT(d.capsule->transform().position().x, 0.02f);
  d.run(3.f);
  const glm::vec3 rest = d.capsule->transform().position();
  EXPECT_NEAR(d.feet(), 0.f, 0.01f);
  EXPECT_GT(rest.x, 0.05f);
  EXPECT_LT(rest.x, 1.f);  // friction stopped it on the dock
  EXPECT_NEAR(glm::length(glm::vec2(d.body->velocity.x, d.body->velocity.z)), 0.f, 1e-4f);
  d.run(1.f);
  EXPECT_NEAR(d.capsule->transform().position().x, rest.x, 1e-4f);
  EXPECT_GE(d.passenger->collisions.size(), 1u);
}

TEST(Body, ForceModes) {
  Dock d(100.f);
  d.body->useGravity = false;
  d.body->mass = 4.f;
  d.body->AddForce({0, 0, 8}, ForceMode::Force);  // 2 m/s^2 for one step
  d.body->AddForce({1, 0, 0}, ForceMode::Acceleration);
  d.run(0.02f);
  EXPECT_NEAR(d.body->velocity.z, 0.04f, 1e-5f);
  EXPECT_NEAR(d.body->velocity.x, 0.02f, 1e-5f);
  d.run(0.02f);  // forces last one step
  EXPECT_NEAR(d.body->velocity.z, 0.04f, 1e-5f);
  d.body->AddForce({0, 3, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(d.body->velocity.y, 3.f, 1e-6f);
  d.body->AddForce({0, 4, 0}, ForceMode::Impulse);  // divided by the mass
  EXPECT_NEAR(d.body->velocity.y, 4.f, 1e-6f);
}

TEST(Body, FreeBodiesPushEachOtherAndTheFrozenOneHoldsStill) {
  PhysicsScene w;
  BoxCollider& a = w.collider("a", {0, 0, 0});
  BoxCollider& b = w.collider("b", {0.8f, 0, 0});
  auto& ra = a.gameObject().AddComponent<Rigidbody>();
  auto& rb = b.gameObject().AddComponent<Rigidbody>();
  ra.useGravity = rb.useGravity = false;
  auto& rec = b.gameObject().AddComponent<Recorder>();
  w.physics.step(0.02f);
  // Equal masses share the 0.2 overlap.
  EXPECT_NEAR(a.transform().position().x, -0.1f, 1e-4f);
  EXPECT_NEAR(b.transform().position().x, 0.9f, 1e-4f);
  ASSERT_EQ(rec.collisions.size(), 1u);
  EXPECT_EQ(rec.collisions[0].rigidbody, &ra);
  EXPECT_NEAR(rec.collisions[0].normal.x, 1.f, 1e-4f);

  // A frozen free body is moved only by its own code, yet still meets other bodies.
  ra.freezePosition = true;
  test::SetLocalAxis(b.transform(), 0, 0.7f);
  w.physics.step(0.02f);
  EXPECT_NEAR(a.transform().position().x, -0.1f, 1e-6f);
  EXPECT_NEAR(b.transform().position().x, 0.9f, 1e-4f);
  EXPECT_EQ(rec.collisions.size(), 1u);  // still the same contact
}

TEST(Body, CollidersOfAChildBelongToTheParentsBody) {
  PhysicsScene w;
  std::vector<std::string> log;
  BoxCollider& ground = w.collider("ground", {0, -0.5f, 0});
  ground.size = {10, 1, 10};
  GameObject& ship = w.scene.CreateObject("ship");
  ship.transform.setLocalPosition({0, 3, 0});
  auto& body = ship.AddComponent<Rigidbody>();
  ship.AddComponent<Recorder>().log = &log;
  BoxCollider& hull = w.collider("hull", {0, 0.25f, 0}, &ship.transform);
  hull.size = {1, 0.5f, 1};
  hull.gameObject().AddComponent<Recorder>().log = &log;
  EXPECT_EQ(hull.attachedRigidbody(), &body);
  for (int i = 0; i < 100; ++i) w.physics.step(0.02f);
  // The parent moved, and both the collider's object and the body's object heard of it.
  EXPECT_NEAR(ship.transform.position().y, 0.f, 0.01f);
  EXPECT_NEAR(hull.transform().position().y, 0.25f, 0.01f);
  EXPECT_EQ(log, (std::vector<std::string>{"hull:hit:ground", "ship:hit:ground"}));
}
