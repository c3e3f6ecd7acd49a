/*
 * Checks rotation on a bare engine: a speed in degrees per second that follows scaled time, and a
 * child that keeps its world rotation while its parent turns.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/util/Rotate.h"

TEST(Rotate, QuarterTurnPerSecondAndLockedChild) {
  eng::Engine e(1);
  eng::GameObject& spinner = e.scene.CreateObject("Spinner");
  auto& r = spinner.AddComponent<Rotate>();
  r.speed = 90;
  r.Rotate_Y = true;
  eng::GameObject& child = e.scene.CreateObject("Child", &spinner.transform);
  auto& lock = child.AddComponent<Rotate>();
  lock.lockChildRotation = true;
  e.step(60);
  const glm::vec3 fwd = spinner.transform.forward();
  EXPECT_NEAR(fwd.x, 1.f, 1e-3);  // +z turned a quarter towards +x
  EXPECT_NEAR(fwd.z, 0.f, 1e-3);
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(child.transform.rotation(), glm::quat(1, 0, 0, 0))), 1.f, 1e-5);
  e.time.timeScale = 0.5f;  // game time: half speed
  e.step(60);
  // 90 degrees from the first 60 steps plus 90 * 0.5 from the next 60.
  EXPECT_NEAR(spinner.transform.eulerAngles().y, 135.f, 0.1f);
}
