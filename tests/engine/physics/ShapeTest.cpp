#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestUtil.h"
#include "engine/random/Random.h"

using namespace eng;
using eng::test::PhysicsScene;

namespace {

struct Placed {
  glm::vec3 at{0.f};
  glm::vec3 euler{0.f};
  glm::vec3 scale{1.f};
};

void place(Collider& c, const Placed& p) {
  c.transform().setLocalPosition(p.at);
  c.transform().setLocalEulerAngles(p.euler);
  c.transform().setLocalScale(p.scale);
}

}  // namespace

TEST(Shapes, OverlapTestsAreExact) {
  // Each case: two shapes near the edge of touching, on the side the name says.
  struct Case {
    const char* name;
    int a, b;  // 0 box 1x1x1, 1 sphere r 0.5, 2 capsule r 0.5 h 2 along y
    Placed pa, pb;
    bool hit;
  };
  const float diag = 0.5f * std::sqrt(2.f);  // half diagonal of a unit box turned 45 degrees
  const Case cases[] = {
      // Boxes turned about y: the corner reaches further than the face.
      {"box turned, corner reaches", 0, 0, {{0, 0, 0}, {0, 45, 0}}, {{0.5f + diag - 0.01f, 0, 0}}, true},
      {"box turned, corner short", 0, 0, {{0, 0, 0}, {0, 45, 0}}, {{0.5f + diag + 0.01f, 0, 0}}, false},
      // Bounds overlap, boxes do not: both turned, corner to corner along the diagonal gap.
      {"boxes turned, bounds only", 0, 0, {{0, 0, 0}, {0, 45, 0}}, {{1.2f, 0, 1.2f}, {0, 45, 0}}, false},
      {"edge on edge", 0, 0, {{0, 0, 0}, {45, 0, 0}}, {{0, 2 * diag - 0.01f, 0}, {0, 0, 45}}, true},
      {"edge off edge", 0, 0, {{0, 0, 0}, {45, 0, 0}}, {{0, 2 * diag + 0.01f, 0}, {0, 0, 45}}, false},
      {"scaled box reaches", 0, 0, {{0, 0, 0}, {}, {3, 1, 1}}, {{1.99f, 0, 0}}, true},
      {"sphere near box corner", 1, 0, {{0.5f + 0.35f, 0.5f + 0.35f, 0}}, {}, true},
      {"sphere off box corner", 1, 0, {{0.5f + 0.36f, 0.5f + 0.36f, 0}}, {}, false},
      {"sphere on turned box face", 1, 0, {{0.99f, 0, 0}}, {{0, 0, 0}, {0, 0, 30}}, true},
      {"scaled sphere", 1, 1, {{0, 0, 0}, {}, {1, 2, 1}}, {{1.49f, 0, 0}}, true},
      {"capsule tip over box", 2, 0, {{0, 1.49f, 0}}, {}, true},
      {"capsule tip clear of box", 2, 0, {{0, 1.51f, 0}}, {}, false},
      {"capsule lying, side on box", 2, 0, {{0, 0.99f, 0}, {0, 0, 90}}, {}, true},
      {"capsule lying, clear", 2, 0, {{0, 1.01f, 0}, {0, 0, 90}}, {}, false},
      {"capsule through box middle", 2, 0, {{0, 0, 0}, {0, 0, 90}, {3, 3, 3}}, {}, true},
      {"capsules crossed", 2, 2, {{0, 0, 0}, {90, 0, 0}}, {{0.99f, 0, 0}}, true},
      {"capsules parallel apart", 2, 2, {{0, 0, 0}}, {{1.01f, 0.5f, 0}}, false},
      {"capsule and sphere at the cap", 2, 1, {{0, 0, 0}}, {{0, 1.49f, 0}}, true},
      {"capsule and sphere past the cap", 2, 1, {{0, 0, 0}}, {{0, 1.51f, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene w;
    auto make = [&](int kind, const char* n) -> Collider& {
      if (kind == 0) return w.collider<BoxCollider>(n, {});
      if (kind == 1) return w.collider<SphereCollider>(n, {});
      return w.collider<CapsuleCollider>(n, {});
    };
    Collider& a = make(c.a, "a");
    Collider& b = make(c.b, "b");
    place(a, c.pa);
    place(b, c.pb);
    physics::Contact contact;
    EXPECT_EQ(PhysicsWorld::Overlap(a, b, &contact), c.hit);
    EXPECT_EQ(PhysicsWorld::Overlap(b, a), c.hit);
    if (c.hit) {
      EXPECT_NEAR(glm::length(contact.normal), 1.f, 1e-4f);
      EXPECT_GE(contact.depth, 0.f);
    }
  }
}

TEST(Shapes, NormalAndDepthSeparateTheShapes) {
  PhysicsScene w;
  BoxCollider& a = w.collider("a", {0, 0, 0});
  BoxCollider& b = w.collider("b", {0.8f, 0.1f, 0});
  a.transform().setLocalEulerAngles({0, 10, 0});
  physics::Contact c;
  ASSERT_TRUE(PhysicsWorld::Overlap(a, b, &c));
  EXPECT_GT(c.normal.x, 0.9f);  // from a towards b
  // Moving b along the normal by the depth leaves them just touching, not overlapping.
  b.transform().setLocalPosition(b.transform().localPosition() + c.normal * (c.depth + 2e-3f));
  EXPECT_FALSE(PhysicsWorld::Overlap(a, b));
}

TEST(Shapes, SweepFindsTheSamePairsAsTestingEveryPair) {
  PhysicsScene w;
  Random rnd(7);
  std::vector<Collider*> all;
  for (int i = 0; i < 60; ++i) {
    const glm::vec3 at(rnd.Range(-6.f, 6.f), rnd.Range(-2.f, 2.f), rnd.Range(-6.f, 6.f));
    Collider* c;
    switch (i % 3) {
      case 0: c = &w.collider<BoxCollider>("box", at); break;
      case 1: c = &w.collider<SphereCollider>("sphere", at); break;
      default: c = &w.collider<CapsuleCollider>("capsule", at); break;
    }
    c->transform().setLocalEulerAngles({rnd.Range(0.f, 90.f), rnd.Range(0.f, 90.f), 0});
    c->isTrigger = true;
    c->gameObject().AddComponent<Rigidbody>().isKinematic = true;
    all.push_back(c);
  }
  w.physics.step(0.02f);
  size_t brute = 0;
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      if (PhysicsWorld::Overlap(*all[i], *all[j])) {
        ++brute;
        EXPECT_TRUE(w.physics.inContact(*all[i], *all[j])) << i << " " << j;
      }
  EXPECT_GT(brute, 10u);
  EXPECT_EQ(w.physics.contactCount(), brute);
}

// The capsule-box test against a dense walk along the capsule's core: the same answer, and the
// same depth, for capsules clear of, grazing, crossing and lying inside rotated boxes.
TEST(Shapes, CapsuleBoxMatchesADenseWalkAlongTheCore) {
  Random rnd(11);
  int hits = 0, misses = 0;
  for (int n = 0; n < 3000; ++n) {
    physics::Shape box;
    box.type = physics::ShapeType::Box;
    box.center = {rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f)};
    const glm::quat q = glm::normalize(glm::quat(rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f),
                                                 rnd.Range(-1.f, 1.f)));
    for (int i = 0; i < 3; ++i) box.axis[i] = q * glm::vec3(i == 0, i == 1, i == 2);
    box.half = {rnd.Range(0.05f, 1.5f), rnd.Range(0.05f, 1.5f), rnd.Range(0.05f, 1.5f)};
    physics::Shape cap;
    cap.type = physics::ShapeType::Capsule;
    cap.a = {rnd.Range(-3.f, 3.f), rnd.Range(-3.f, 3.f), rnd.Range(-3.f, 3.f)};
    // Some cores short, some along a box axis (flat stretches of least distance).
    const glm::vec3 dir = n % 4 == 0 ? box.axis[n % 3] * rnd.Range(-3.f, 3.f)
                                     : glm::vec3(rnd.Range(-3.f, 3.f), rnd.Range(-3.f, 3.f), rnd.Range(-3.f, 3.f));
    cap.b = cap.a + (n % 7 == 0 ? dir * 0.01f : dir);
    cap.radius = rnd.Range(0.05f, 1.f);

    physics::Shape ball;
    ball.type = physics::ShapeType::Sphere;
    ball.radius = cap.radius;
    float deepest = -1e30f;
    bool walkHit = false;
    for (int k = 0; k <= 4000; ++k) {
      ball.center = glm::mix(cap.a, cap.b, k / 4000.f);
      physics::Contact c;
      if (physics::intersect(ball, box, c)) {
        walkHit = true;
        deepest = std::max(deepest, c.depth);
      }
    }
    physics::Contact c;
    const bool hit = physics::intersect(cap, box, c);
    if (walkHit != hit) {
      // Only a graze the walk's spacing can miss may differ.
      EXPECT_TRUE(hit) << n;
      continue;
    }
    (hit ? hits : misses)++;
    if (hit) {
      EXPECT_NEAR(c.depth, deepest, 2e-3f) << n;
    }
  }
  EXPECT_GT(hits, 300);
  EXPECT_GT(misses, 500);
}
