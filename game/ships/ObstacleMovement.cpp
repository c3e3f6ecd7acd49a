/*
 * Carries one obstacle from its spawn point to its removal. Start moves it straight along Z to the
 * first ship destination; EnterPath then hands it to the path follower, and Update removes it at
 * waypoint 2. StopAnimation halts both kinds of movement and the animator, whereas RemoveObstacle
 * shrinks the obstacle away.
 */
#include "game/ships/ObstacleMovement.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/path/BezierPath.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/world/WorldGenerator.h"
#include "game/util/ShrinkAway.h"

void ObstacleMovement::fields(eng::Fields& f) {
  f("obstacleSpeed", obstacleSpeed, {.min = 0.01, .max = MaxSpeed});
  f("obstacleEmptyingSpeed", obstacleEmptyingSpeed, {.min = 0.01, .max = MaxSpeed});
  f("isFishObstacle", isFishObstacle);
}

void ObstacleMovement::methods(eng::Methods& m) {
  m("ChangeSpeed", &ObstacleMovement::ChangeSpeed);
  m("FishIsUp", &ObstacleMovement::FishIsUp);
  m("ResetFish", &ObstacleMovement::ResetFish);
  m("StopAnimation", &ObstacleMovement::StopAnimation);
  m("RemoveObstacle", &ObstacleMovement::RemoveObstacle);
}

void ObstacleMovement::Awake() {
  if (auto* f = GetComponent<eng::PathFollower>()) _pathFollower = f->ref<eng::PathFollower>();
  if (auto* a = gameObject().GetComponentInChildren<eng::Animator>(true)) _anim = a->ref<eng::Animator>();
}

void ObstacleMovement::Start() {
  WorldGenerator* wg = WorldGenerator::instance.get();
  // The speed is chosen once, so an obstacle already under way keeps it when isEmptying changes.
  obsspeed = wg && wg->isEmptying ? obstacleEmptyingSpeed : obstacleSpeed;
  GameManager* gm = GameManager::instance.get();
  // Without a ship destination the target is the obstacle's own Z, so it has no distance to cover
  // before the path.
  const float destZ = gm && !gm->shipDestinations.empty() && gm->shipDestinations[0]
                          ? gm->shipDestinations[0]->transform.position().z
                          : transform().position().z;
  engine()
      .tweens.moveAxisAtSpeed(gameObject().ref(), eng::Axis::Z, destZ, obsspeed)
      .ease(eng::Ease::Linear)
      .unscaled()
      .onComplete([this] { EnterPath(); });
}

void ObstacleMovement::EnterPath() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->_obstaclePath || !_pathFollower) return;
  gm->_obstaclePath->CalculatePoints();
  _pathFollower->setPath(gm->_obstaclePath);
  // The path starts only a little faster than the straight run and speeds up 0.3 s later: an
  // obsspeed of 3 gives 3.3 and then 6.
  _pathFollower->setSpeed(1.1f * obsspeed);
  _pathFollower->play();
  Invoke("ChangeSpeed", 0.3);
}

void ObstacleMovement::ChangeSpeed() {
  if (_pathFollower) _pathFollower->setSpeed(2.f * obsspeed);
}

void ObstacleMovement::Update() {
  // The follower can report waypoint 2 for many frames; the flag lets the removal start from here
  // only once.
  if (!wayPointReached && _pathFollower && _pathFollower->path && _pathFollower->currentWaypointIndex() == 2) {
    wayPointReached = true;
    RemoveObstacle();
  }
}

void ObstacleMovement::OnTriggerEnter(eng::Collider& other) {
  if (isFishObstacle && other.gameObject().tag == "FishPoints" && _anim) _anim->SetTrigger("Jump");
}

void ObstacleMovement::StopAnimation() {
  // The straight run is a tween and the path belongs to the follower, so each has to be stopped on
  // its own.
  engine().tweens.kill(eng::TweenTarget(gameObject().ref()));
  if (_pathFollower) _pathFollower->stop();
  if (_anim) _anim->setEnabled(false);
}

void ObstacleMovement::RemoveObstacle() {
  // The collider goes off first, so that nothing hits the obstacle during the 0.75 s it takes to
  // shrink.
  if (auto* box = GetComponent<eng::BoxCollider>()) box->setEnabled(false);
  ShrinkAway(engine().tweens, gameObject(), 0.75f).ease(eng::Ease::InBack);
}
