/*
 * Checks transforms in four areas: Euler angle conversion, world poses through parents,
 * reparenting, and cached poses after changes. The expected values are either worked out by hand
 * or rebuilt from the local values up the parent chain. Comparisons of positions and directions
 * allow a small tolerance, since rotations bring rounding errors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "SceneTestUtil.h"

using namespace eng;

namespace {
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, EulerRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0}, {180, 0, 0}, {0, 270, 0}, {30, 45, 60}, {350, 10, 200}, {0, 90, 0}};
  for (const glm::vec3& e : cases) {
    const glm::quat q = QuatFromEuler(e);
    const glm::quat back = QuatFromEuler(EulerFromQuat(q));
    // q and -q are the same rotation, so the sign of the dot product is ignored; an absolute value
    // of 1 means the two match. Comparing angles instead would fail where several triples give one
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
  expectNear(EulerFromQuat(QuatFromEuler({0, 270, 0})), {0, 270, 0});
  expectNear(EulerFromQuat(QuatFromEuler({30, 45, 60})), {30, 45, 60});
  // Yaw turns +z towards +x.
  expectNear(QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(Transform, WorldPoseThroughParents) {
  test::World w;
  GameObject& p = w.scene.CreateObject("P");
  GameObject& c = w.scene.CreateObject("C", &p.transform);
  p.transform.setLocalPosition({10, 0, 0});
  p.transform.setLocalEulerAngles({0, 90, 0});
  p.transform.setLocalScale(glm::vec3(2));
  c.transform.setLocalPosition({0, 0, 1});
  // The parent's scale makes (0, 0, 1) into (0, 0, 2), its yaw turns that to (2, 0, 0), and its
  // position adds 10 to x.
  expectNear(c.transform.position(), {12, 0, 0});
  c.transform.setPosition({10, 5, 0});
  // The same steps undone: less the parent's position it is (0, 5, 0), the yaw leaves y alone, and
  // the scale of 2 halves it to 2.5.
  expectNear(c.transform.localPosition(), {0, 2.5f, 0});
  expectNear(p.transform.InverseTransformPoint(c.transform.position()), c.transform.localPosition());
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
  test::World w;
  GameObject& p = w.scene.CreateObject("P");
  p.transform.setLocalPosition({0, 10, 0});
  p.transform.setLocalScale(glm::vec3(2));
  GameObject& a = w.scene.CreateObject("A");
  a.transform.setLocalPosition({1, 1, 1});
  GameObject& b = w.scene.CreateObject("B");
  b.transform.setLocalPosition({1, 1, 1});
  a.transform.SetParent(&p.transform, true);
  b.transform.SetParent(&p.transform, false);
  // The world pose is kept, so the local values must absorb the parent's: y becomes (1 - 10) / 2 =
  // -4.5 and the local scale 0.5.
  expectNear(a.transform.position(), {1, 1, 1});
  expectNear(a.transform.lossyScale(), {1, 1, 1});
  expectNear(b.transform.localPosition(), {1, 1, 1});
  // Here the local values are kept and the world pose moves: 2 * 1 = 2 on each axis, plus the
  // parent's 10 on y.
  expectNear(b.transform.position(), {2, 12, 2});
  EXPECT_EQ(p.transform.childCount(), 2);
  EXPECT_EQ(p.transform.GetChild(1), &b.transform);
  b.transform.SetSiblingIndex(0);
  EXPECT_EQ(p.transform.GetChild(0), &b.transform);
  // No cycles.
  p.transform.SetParent(&a.transform);
  EXPECT_EQ(p.transform.parent(), nullptr);
}

TEST(Transform, ActiveInHierarchyFollowsParents) {
  test::World w;
  GameObject& p = w.scene.CreateObject("P");
  GameObject& c = w.scene.CreateObject("C", &p.transform);
  p.SetActive(false);
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  GameObject& other = w.scene.CreateObject("O");
  c.transform.SetParent(&other.transform);
  EXPECT_TRUE(c.activeInHierarchy());
}

// The cached world pose and matrix against the chain worked out afresh, after each kind of change
// and with reads in between (so that a stale cache would show).
TEST(Transform, CachedWorldPoseFollowsEveryChange) {
  test::World w;
  GameObject& a = w.scene.CreateObject("A");
  GameObject& b = w.scene.CreateObject("B", &a.transform);
  GameObject& c = w.scene.CreateObject("C", &b.transform);
  GameObject& other = w.scene.CreateObject("Other");
  // A pose unlike A's, so that moving B between the two parents changes C's world pose.
  other.transform.setLocalPosition({0, -4, 0});
  other.transform.setLocalEulerAngles({90, 0, 0});
  b.transform.setLocalPosition({1, 2, 3});
  c.transform.setLocalPosition({0, 0, 2});
  auto fresh = [](const Transform& t) {
    glm::mat4 m(1.f);
    // Walks from the transform up to its root, putting each parent's matrix on the left, so a
    // point goes through the child's own matrix first.
    for (const Transform* p = &t; p; p = p->parent())
      m = glm::translate(glm::mat4(1), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
          glm::scale(glm::mat4(1), p->localScale()) * m;
    return m;
  };
  auto check = [&](const char* step) {
    // Failures inside expectNear are reported at its own lines; the trace tells which step they
    // came from.
    SCOPED_TRACE(step);
    const glm::mat4 m = fresh(c.transform);
    expectNear(c.transform.position(), glm::vec3(m[3]));
    expectNear(c.transform.TransformPoint({1, 0, 0}), glm::vec3(m * glm::vec4(1, 0, 0, 1)));
    // A w of 0 leaves the translation out, and normalizing takes away the scale.
    expectNear(c.transform.forward(), glm::normalize(glm::vec3(m * glm::vec4(0, 0, 1, 0))));
  };
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"first read", [] {}},
      {"root moved", [&] { a.transform.setLocalPosition({5, 0, 0}); }},
      {"middle turned", [&] { b.transform.setLocalEulerAngles({0, 90, 0}); }},
      {"root scaled", [&] { a.transform.setLocalScale({2, 2, 2}); }},
      {"root turned by Rotate", [&] { a.transform.Rotate({0, 0, 30}); }},
      {"middle set in world space", [&] { b.transform.setPosition({-1, 1, 0}); }},
      // The matrix read while stale, then the parent changed again before the pose is read.
      {"matrix then parent", [&] {
         c.transform.setLocalPosition({0, 1, 2});
         (void)c.transform.localToWorld();
         a.transform.setLocalPosition({7, 0, 0});
         (void)c.transform.position();
       }},
      {"middle moved under another parent", [&] { b.transform.SetParent(&other.transform, false); }},
      {"new parent moved", [&] { other.transform.setLocalPosition({3, 3, 3}); }},
      {"middle made a root", [&] { b.transform.SetParent(nullptr, false); }},
  };
  // The steps build on one another and must run in this order: moving Other reaches C only because
  // the step before put B under it.
  for (const auto& [name, change] : steps) {
    change();
    check(name);
  }
}
