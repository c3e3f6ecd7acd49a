#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/random/Random.h"

using namespace eng;

// The contacts the step keeps, against every pair tested exactly, in scenes of static colliders
// and bodies that move, hold still, switch off and on, come and go (so that the sweep's kept
// orders and the kept contacts go stale in every way they can).
TEST(BroadPhase, FindsExactlyThePairsATestOfEveryPairFinds) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    test::PhysicsScene w;
    Random r(seed);
    std::vector<Collider*> all;
    auto place = [&](bool body) {
      const glm::vec3 at(r.Range(-20.f, 20.f), r.Range(-2.f, 2.f), r.Range(-3.f, 3.f));
      Collider* c;
      const int kind = r.Range(0, 4);
      if (kind == 0)
        c = &w.collider<SphereCollider>(body ? "body" : "static", at);
      else if (kind == 1)
        c = &w.collider<CapsuleCollider>(body ? "body" : "static", at);
      else
        c = &w.collider<BoxCollider>(body ? "body" : "static", at);
      c->isTrigger = r.Range(0, 2) == 0;
      if (auto* box = dynamic_cast<BoxCollider*>(c)) box->size = {r.Range(0.5f, 8.f), 1.5f, 1.5f};
      if (body) {
        auto& rb = c->gameObject().AddComponent<Rigidbody>();
        // Kinematic, or free but never moved by the step, so that contacts are where the shapes stand.
        rb.isKinematic = r.Range(0, 2) == 0;
        rb.freezePosition = true;
        rb.useGravity = false;
      }
      all.push_back(c);
    };
    for (int i = 0; i < 30; ++i) place(false);
    for (int i = 0; i < 20; ++i) place(true);
    for (int step = 0; step < 120; ++step) {
      for (Collider* c : all) {
        Transform& t = c->transform();
        // Bodies move on most steps and hold still on some (so kept contacts are reused); now and
        // then a static collider moves or changes size (so the statics' kept order goes stale).
        if (!c->gameObject().GetComponent<Rigidbody>()) {
          if (r.Range(0, 40) == 0) t.setLocalPosition(t.localPosition() + glm::vec3(r.Range(-6.f, 6.f), 0.f, 0.f));
          if (auto* box = dynamic_cast<BoxCollider*>(c); box && r.Range(0, 60) == 0) box->size.x = r.Range(0.5f, 8.f);
          // Shape fields of any kind change too, with the transform untouched.
          if (r.Range(0, 60) == 0) c->center.x = r.Range(-2.f, 2.f);
          if (auto* s = dynamic_cast<SphereCollider*>(c); s && r.Range(0, 40) == 0) s->radius = r.Range(0.2f, 3.f);
          if (auto* cap = dynamic_cast<CapsuleCollider*>(c); cap && r.Range(0, 40) == 0) {
            cap->height = r.Range(0.5f, 8.f);
            cap->direction = r.Range(0, 3);
          }
          continue;
        }
        if (r.Range(0, 3) == 0) continue;
        t.setLocalPosition(t.localPosition() + glm::vec3(r.Range(-1.5f, 1.5f), 0.f, r.Range(-0.3f, 0.3f)));
      }
      if (step % 7 == 3) all[static_cast<size_t>(r.Range(0, static_cast<int>(all.size())))]->gameObject().SetActive(false);
      if (step % 7 == 5)
        for (Collider* c : all) c->gameObject().SetActive(true);
      if (step % 11 == 10) {
        const size_t k = static_cast<size_t>(r.Range(0, static_cast<int>(all.size())));
        w.scene.Destroy(all[k]->gameObject());
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(k));
        place(r.Range(0, 2) == 0);
      }
      w.scene.endFrame();  // the destroyed one goes
      w.physics.step(0.02f);
      size_t expected = 0;
      for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
          const Collider& a = *all[i];
          const Collider& b = *all[j];
          if (!a.gameObject().activeInHierarchy() || !b.gameObject().activeInHierarchy()) continue;
          const Rigidbody* ra = a.gameObject().GetComponent<Rigidbody>();
          const Rigidbody* rb = b.gameObject().GetComponent<Rigidbody>();
          const bool trigger = a.isTrigger || b.isTrigger;
          const bool counts = trigger ? (ra || rb) : ((ra && !ra->isKinematic) || (rb && !rb->isKinematic));
          const bool want = counts && PhysicsWorld::Overlap(a, b);
          expected += want ? 1 : 0;
          ASSERT_EQ(w.physics.inContact(a, b), want) << "step " << step << ": " << i << " and " << j;
        }
      ASSERT_EQ(w.physics.contactCount(), expected) << "step " << step;
    }
  }
}

// A static collider that has stood still for steps (its kept shape in use) and then has one of its
// fields changed: the next step sees the new shape, and the old one once the field goes back.
TEST(BroadPhase, AStaticCollidersChangedFieldIsSeenAtTheNextStep) {
  struct Case {
    const char* name;
    std::function<Collider&(test::PhysicsScene&)> make;  // a static collider at x = 3, clear of the probe
    std::function<void(Collider&, bool)> set;            // true: reach the probe; false: as made
  };
  const std::vector<Case> cases = {
      {"box size", [](test::PhysicsScene& w) -> Collider& { return w.collider<BoxCollider>("s", {3, 0, 0}); },
       [](Collider& c, bool on) { static_cast<BoxCollider&>(c).size = on ? glm::vec3(6, 1, 1) : glm::vec3(1); }},
      {"box center", [](test::PhysicsScene& w) -> Collider& { return w.collider<BoxCollider>("s", {3, 0, 0}); },
       [](Collider& c, bool on) { c.center = on ? glm::vec3(-2.5f, 0, 0) : glm::vec3(0); }},
      {"sphere radius", [](test::PhysicsScene& w) -> Collider& { return w.collider<SphereCollider>("s", {3, 0, 0}); },
       [](Collider& c, bool on) { static_cast<SphereCollider&>(c).radius = on ? 3.f : 0.5f; }},
      {"capsule radius", [](test::PhysicsScene& w) -> Collider& { return w.collider<CapsuleCollider>("s", {3, 0, 0}); },
       [](Collider& c, bool on) { static_cast<CapsuleCollider&>(c).radius = on ? 2.8f : 0.5f; }},
      {"capsule height",
       [](test::PhysicsScene& w) -> Collider& {
         auto& c = w.collider<CapsuleCollider>("s", {3, 0, 0});
         c.direction = 0;
         return c;
       },
       [](Collider& c, bool on) { static_cast<CapsuleCollider&>(c).height = on ? 6.f : 2.f; }},
      {"capsule direction",
       [](test::PhysicsScene& w) -> Collider& {
         auto& c = w.collider<CapsuleCollider>("s", {3, 0, 0});
         c.height = 6.f;
         return c;
       },
       [](Collider& c, bool on) { static_cast<CapsuleCollider&>(c).direction = on ? 0 : 1; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::PhysicsScene w;
    auto& probe = w.collider<SphereCollider>("probe", {0, 0, 0});
    probe.isTrigger = true;
    probe.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    // Other statics around it, so that the one changed is not alone in the sweep's list.
    for (int i = 0; i < 8; ++i) w.collider<BoxCollider>("other", {-10.f - 3.f * static_cast<float>(i), 0, 0});
    Collider& s = k.make(w);
    for (int i = 0; i < 5; ++i) w.physics.step(0.02f);
    ASSERT_FALSE(w.physics.inContact(probe, s));
    k.set(s, true);
    w.physics.step(0.02f);
    EXPECT_TRUE(w.physics.inContact(probe, s));
    w.physics.step(0.02f);
    EXPECT_TRUE(w.physics.inContact(probe, s));
    k.set(s, false);
    w.physics.step(0.02f);
    EXPECT_FALSE(w.physics.inContact(probe, s));
  }
}

// Trigger pairs nobody hears are tested only when asked: between steps, the pairs of colliders
// switched off or destroyed since the step are gone from the answers, the others stay, and a
// collider made since (perhaps where a destroyed one was) has no contacts until the next step.
TEST(BroadPhase, UnheardPairsOfCollidersGoneSinceTheStepAreDropped) {
  test::PhysicsScene w;
  std::vector<Collider*> all;
  for (int i = 0; i < 12; ++i) {
    auto& c = w.collider<SphereCollider>("t", {0.4f * static_cast<float>(i), 0, 0});
    c.radius = 1.f;
    c.isTrigger = true;
    if (i % 2 == 0) c.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    all.push_back(&c);
  }
  w.physics.step(0.02f);
  const auto live = [](const Collider* c) { return c->alive() && c->gameObject().activeInHierarchy(); };
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    size_t expected = 0;
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        const Collider& a = *all[i];
        const Collider& b = *all[j];
        const bool body = a.gameObject().GetComponent<Rigidbody>() || b.gameObject().GetComponent<Rigidbody>();
        const bool want = live(&a) && live(&b) && body && PhysicsWorld::Overlap(a, b);
        expected += want ? 1 : 0;
        EXPECT_EQ(w.physics.inContact(a, b), want) << i << " and " << j;
      }
    EXPECT_EQ(w.physics.contactCount(), expected);
  };
  check("after the step");
  ASSERT_GT(w.physics.contactCount(), 20u);
  all[3]->gameObject().SetActive(false);
  check("one switched off");
  w.scene.Destroy(all[4]->gameObject());
  w.scene.Destroy(all[7]->gameObject());
  w.scene.endFrame();
  all.erase(all.begin() + 7);
  all.erase(all.begin() + 4);
  check("two destroyed");
  auto& fresh = w.collider<SphereCollider>("t", {1.6f, 0, 0});
  fresh.isTrigger = true;
  for (const Collider* c : all) EXPECT_FALSE(w.physics.inContact(fresh, *c));
  all[3]->gameObject().SetActive(true);
  w.physics.step(0.02f);
  all.push_back(&fresh);
  check("the next step");
}
