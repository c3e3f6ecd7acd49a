/*
 * Drives the camera rig through a level change and a shake in the running game. A level change
 * shifts the world by newCamOffset within the call, then an animator clip carries the camera after
 * it; at the end the rig itself has moved by the same offset and the animator is off. A shake
 * displaces the rig, not the camera beneath it, and must return it to its rest position.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameManager.h"
#include "game/ships/ShipMovement.h"
#include "game/world/CinematicCamera.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {
struct Camera : GameFixture {};

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(Camera, NextLevelMovesTheWorldAtOnceAndTheCameraAfterIt) {
  CinematicCamera* rig = CinematicCamera::instance.get();
  GameManager* gm = GameManager::instance.get();
  frames(120);
  std::vector<eng::GameObject*> ships;
  engine->scene.FindGameObjectsWithTag("Ship", ships);
  ASSERT_FALSE(ships.empty());
  // Followed through a Ref, since the transition destroys the ship and the wait below watches for
  // that.
  eng::Ref<eng::GameObject> ship = ships[0]->ref();
  eng::GameObject& first = *rig->objectToOffset[0];
  const glm::vec3 before = first.transform.position();
  eng::Transform& cam = *engine->scene.Find("CameraRig/Main Camera")->transform.parent()->Find("Main Camera");
  const glm::vec3 camBefore = cam.position();
  const glm::vec3 rigBefore = rig->transform().position();
  rig->GoNextLevel();
  expectNear(first.transform.position(), before - rig->newCamOffset);  // in the same frame
  EXPECT_TRUE(rig->GetComponent<eng::Animator>()->enabled());
  // Belongs to the ship, so it is read only in the two checks that come before the ship is gone.
  auto* box = ship->GetComponent<eng::BoxCollider>();
  frames(20);
  EXPECT_TRUE(box->enabled());  // the ships go at the clip's event, not at its start
  frames(40);
  EXPECT_FALSE(box->enabled());  // removing: collider off, shrinking
  ASSERT_TRUE(until([&] { return !ship; }, 120));
  // The animator going off marks the end of the transition; the final positions mean nothing
  // before that.
  ASSERT_TRUE(until([&] { return !rig->GetComponent<eng::Animator>()->enabled(); }, 200));
  // The camera ends with no offset of its own: the whole move has been handed to the rig, and the
  // world position two checks down confirms that nothing was lost or added twice.
  expectNear(cam.localPosition(), glm::vec3(0.f));
  expectNear(rig->transform().position(), rigBefore - rig->newCamOffset);
  expectNear(cam.position(), camBefore - rig->newCamOffset);
  EXPECT_TRUE(gm->gameRunning);
  EXPECT_TRUE(gm->SpeedUpShips);
  EXPECT_EQ(plays("TransitionWoosh"), 1);
}

TEST_F(Camera, ShakeMovesTheRigAndLeavesTheCamera) {
  CinematicCamera* rig = CinematicCamera::instance.get();
  frames(2);
  GameManager::instance->SlowGame();
  eng::Transform& cam = *rig->transform().Find("Main Camera");
  const glm::vec3 rest = rig->transform().position();
  rig->ShakeCamera();
  frames(10);
  EXPECT_GT(glm::length(rig->transform().position() - rest), 1e-3f);
  expectNear(cam.localPosition(), glm::vec3(0.f));
  // With the 10 frames above, the shake has had 50 frames to end.
  frames(40);
  expectNear(rig->transform().position(), rest);
}
