#include <gtest/gtest.h>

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
  p.transform.localPosition = {10, 0, 0};
  p.transform.setLocalEulerAngles({0, 90, 0});
  p.transform.localScale = glm::vec3(2);
  c.transform.localPosition = {0, 0, 1};
  expectNear(c.transform.position(), {12, 0, 0});
  c.transform.setPosition({10, 5, 0});
  expectNear(c.transform.localPosition, {0, 2.5f, 0});
  expectNear(p.transform.InverseTransformPoint(c.transform.position()), c.transform.localPosition);
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
  test::World w;
  GameObject& p = w.scene.CreateObject("P");
  p.transform.localPosition = {0, 10, 0};
  p.transform.localScale = glm::vec3(2);
  GameObject& a = w.scene.CreateObject("A");
  a.transform.localPosition = {1, 1, 1};
  GameObject& b = w.scene.CreateObject("B");
  b.transform.localPosition = {1, 1, 1};
  a.transform.SetParent(&p.transform, true);
  b.transform.SetParent(&p.transform, false);
  expectNear(a.transform.position(), {1, 1, 1});
  expectNear(a.transform.lossyScale(), {1, 1, 1});
  expectNear(b.transform.localPosition, {1, 1, 1});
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
