// A warm physics step allocates nothing: every heap allocation of this test program goes
// through the counting operator new below.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "PhysicsTestUtil.h"

namespace {
// The test steps a scene of trigger zones, swinging kinematic ships and resting balls until it is
// warm, reads this counter, steps as many times again and expects the same reading. The operators
// below replace the global ones for the whole program, so scene set-up and gtest are counted too
// and only the difference between two readings means anything. The event totals at the end show
// that the run had real contacts to handle.
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for failure here, so a zero-byte request asks
  // for one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace eng;

namespace {
struct Counter : Behaviour<Counter> {
  static constexpr const char* TypeName = "Counter";
  int enters = 0, stays = 0, exits = 0, hits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider&) override { ++exits; }
  void OnCollisionEnter(const Collision&) override { ++hits; }
};
}  // namespace

TEST(Physics, WarmStepsDoNotAllocate) {
  test::PhysicsScene w;
  std::vector<Counter*> zones;
  for (int z = 0; z < 5; ++z) {
    auto& box = w.collider("zone", {static_cast<float>(z) * 10.f, 0, 0});
    box.isTrigger = true;
    box.size = {4, 2, 4};
    zones.push_back(&box.gameObject().AddComponent<Counter>());
  }
  std::vector<Transform*> ships;
  for (int s = 0; s < 40; ++s) {
    Collider* c = s % 2 ? static_cast<Collider*>(&w.collider<CapsuleCollider>("ship", {})) : &w.collider("ship", {});
    c->gameObject().AddComponent<Rigidbody>().isKinematic = true;
    ships.push_back(&c->transform());
  }
  // Free bodies resting on a floor, for the solid contacts.
  auto& floor = w.collider("floor", {100, -0.5f, 0});
  // The top is at y = 0 and x runs from 90 to 110, beyond the ships' reach.
  floor.size = {20, 1, 20};
  Counter& floorEvents = floor.gameObject().AddComponent<Counter>();
  for (int i = 0; i < 5; ++i) w.collider<SphereCollider>("ball", {95.f + 2.f * static_cast<float>(i), 1, 0})
                                  .gameObject()
                                  .AddComponent<Rigidbody>();
  auto move = [&](int step) {
    // x swings between -4 and 44, past the outer zones' edges at -2 and 42. A full swing takes
    // about 628 steps (2 pi / 0.01).
    for (size_t s = 0; s < ships.size(); ++s)
      ships[s]->setLocalPosition({20.f + 24.f * std::sin(0.01f * static_cast<float>(step) + static_cast<float>(s)), 0, 0});
  };
  for (int i = 0; i < 700; ++i) {  // one full swing: every buffer reaches its largest size
    move(i);
    w.physics.step(0.02f);
  }
  const long before = gAllocations.load();
  for (int i = 700; i < 1400; ++i) {
    // Moving the ships is inside the measured stretch, so it must not allocate either.
    move(i);
    w.physics.step(0.02f);
  }
  EXPECT_EQ(gAllocations.load() - before, 0);
  int enters = 0, exits = 0, stays = 0;
  for (Counter* z : zones) {
    enters += z->enters;
    exits += z->exits;
    stays += z->stays;
  }
  EXPECT_GT(enters, 100);
  EXPECT_GT(exits, 100);
  EXPECT_GT(stays, 1000);
  // One hit per ball: resting contact must not count as a new one.
  EXPECT_EQ(floorEvents.hits, 5);
}
