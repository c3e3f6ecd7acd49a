/*
 * Carries a ship through two stages of movement: a straight tween along Z from the spawn point,
 * then a path follower that EnterPath starts when the tween completes. Update removes the ship
 * once the follower reaches waypoint 2. Separately, boarding calls count seats up through
 * FillPostion and emptying calls count them off through UnFillPosition. Both report to the player
 * once when the last seat is done, unless this is a fever ship, and both give a carried key the
 * chance to leave for the HUD.
 */
#include "game/ships/ShipMovement.h"

#include "engine/core/Engine.h"
#include "engine/path/BezierPath.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/dock/PassengerAnimation.h"
#include "game/dock/PersonGenerator.h"
#include "game/dock/Player.h"
#include "game/ui/UIController.h"
#include "game/util/Rotate.h"
#include "game/world/WorldGenerator.h"
#include "game/util/ShrinkAway.h"

void ShipMovement::fields(eng::Fields& f) {
  f("pessengerPositions", pessengerPositions, {.minCount = 1});
  f("filledPostion", filledPostion, {.min = 0});
  f("shipModelTransform", shipModelTransform);
  f("particle_Splash_Foam", particle_Splash_Foam);
  f("feverShip", feverShip);
  f("model", model);
  f("isPlane", isPlane);
  f("_planePropeller", _planePropeller);
  // An empty seat list is let through here because the minCount on pessengerPositions already
  // covers it.
  f.check(filledPostion < static_cast<int>(pessengerPositions.size()) || pessengerPositions.empty(), "filledPostion",
          "the first seat must be one of the seats");
}

void ShipMovement::methods(eng::Methods& m) {
  m("ChangeSpeed", &ShipMovement::ChangeSpeed);
  m("FillPostion", &ShipMovement::FillPostion);
  m("UnFillPosition", &ShipMovement::UnFillPosition);
  m("UnFillPositionByTime", &ShipMovement::UnFillPositionByTime);
  m("RemoveRaft", &ShipMovement::RemoveRaft);
}

void ShipMovement::Awake() {
  if (auto* f = GetComponent<eng::PathFollower>()) _pathFollower = f->ref<eng::PathFollower>();
}

void ShipMovement::Start() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  shipSpeed = gm->CurrentLevelProgression ? gm->CurrentLevelProgression->levelSpeed : 1.f;
  if (feverShip)
    if (SoundManager* sm = SoundManager::instance.get()) sm->PlaySound("FeverShipPop");
  // With no destination set, the target is the ship's own Z, so the tween has no distance to cover
  // and leads on to the path.
  const float destZ = gm->shipDestinations.empty() || !gm->shipDestinations[0]
                          ? transform().position().z
                          : gm->shipDestinations[0]->transform.position().z;
  // The speed is given rather than a duration, so ships starting at different distances sail
  // equally fast; linear easing keeps that speed constant along the way.
  engine()
      .tweens.moveAxisAtSpeed(gameObject().ref(), eng::Axis::Z, destZ, shipSpeed)
      .ease(eng::Ease::Linear)
      .onComplete([this] { EnterPath(); });
  WorldGenerator* wg = WorldGenerator::instance.get();
  PersonGenerator* pg = PersonGenerator::instance.get();
  // On emptying levels the ship arrives full: each seat gets a random passenger as its child,
  // which is where UnFillPosition looks for it.
  if (wg && wg->isEmptying && pg && !pg->personToGenerate.empty()) {
    for (auto& seat : pessengerPositions) {
      if (!seat) continue;
      const int i = engine().random.Range(0, static_cast<int>(pg->personToGenerate.size()));
      if (!pg->personToGenerate[static_cast<size_t>(i)]) continue;
      eng::GameObject& p = scene().Instantiate(*pg->personToGenerate[static_cast<size_t>(i)], &seat->transform);
      p.transform.setLocalRotation(glm::quat(1, 0, 0, 0));
      p.transform.setLocalScale(glm::vec3(0.3f));
    }
  }
}

void ShipMovement::EnterPath() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !_pathFollower) return;
  eng::Ref<eng::BezierPath> path = gm->_bethierPath;
  // A plane takes one of its two paths with about even chances.
  if (isPlane) path = engine().random.Range(0.f, 1.f) > 0.5f ? gm->_planePath : gm->_planePath2;
  if (!path) return;
  path->CalculatePoints();
  _pathFollower->stop();
  _pathFollower->setPath(path);
  _pathFollower->play();
  if (isPlane && _planePropeller) _planePropeller->speed = 2000;
  // The ship enters the path gently and speeds up 0.3 seconds later in ChangeSpeed. At a level
  // speed of 3 it goes from 3.3 to 6.
  _pathFollower->setSpeed(1.1f * shipSpeed);
  _pathFollower->play();
  Invoke("ChangeSpeed", 0.3);
}

void ShipMovement::ChangeSpeed() {
  if (_pathFollower) _pathFollower->setSpeed(2.f * shipSpeed);
}

void ShipMovement::Update() {
  // The flag makes the removal happen once, although the index can stay at 2 for many frames.
  if (!wayPointReached && _pathFollower && _pathFollower->path && _pathFollower->currentWaypointIndex() == 2) {
    wayPointReached = true;
    RemoveRaft();
  }
}

void ShipMovement::RemoveRaft() {
  // The collider goes off before the shrinking starts, so the ship stops taking part in contacts
  // through it while it is still visible.
  if (auto* box = GetComponent<eng::BoxCollider>()) box->setEnabled(false);
  ShrinkAway(engine().tweens, gameObject(), 0.75f).ease(eng::Ease::InBack);
}

void ShipMovement::FillPostion() {
  const int last = static_cast<int>(pessengerPositions.size()) - 1;
  // Starting from 0 with 4 seats, three calls move the index to 1, 2 and 3. The fourth makes it 4,
  // which is past the last seat, so it is set back to 3 and maxReached latches. Further calls
  // leave the index alone, and the player is told once.
  if (!maxReached) ++filledPostion;
  if (filledPostion > last && !maxReached) {
    maxReached = true;
    filledPostion = last;
    if (!feverShip)
      if (Player* p = Player::instance.get()) p->AddFeverShip();
  }
  TakeKey();
  if (shipModelTransform) {
    eng::TweenSystem& tw = engine().tweens;
    // A punch still running is completed first, so the new one starts from the resting scale and
    // quick boardings do not add up.
    tw.complete(eng::TweenTarget(shipModelTransform));
    const float t = PersonGenerator::instance ? PersonGenerator::instance->timeNeededToJump : 0.2f;
    tw.punchScale(shipModelTransform, glm::vec3(0.2f), t, 5, 1.f);
  }
  if (particle_Splash_Foam) particle_Splash_Foam->Play();
}

void ShipMovement::UnFillPosition() {
  const int seats = static_cast<int>(pessengerPositions.size());
  if (positionsUnfilled < seats) {
    eng::Ref<eng::GameObject>& seat = pessengerPositions[static_cast<size_t>(positionsUnfilled)];
    // A seat without a passenger still counts as emptied below, so the count reaches the end even
    // when some seats were never filled.
    if (seat && seat->transform.childCount() > 0)
      if (auto* pa = seat->transform.GetChild(0)->gameObject().GetComponent<PassengerAnimation>()) pa->AnimateOutOffShip();
    ++positionsUnfilled;
    if (positionsUnfilled == seats && !feverShip)
      if (Player* p = Player::instance.get()) p->AddFeverShip();
  }
  TakeKey();
}

void ShipMovement::UnFillPositionByTime() {
  // Meant to be called repeatedly, adding one frame's time per call. With a jump time of 0.2 and
  // frames of 0.06 seconds, the fourth call reaches 0.24 and lets one passenger off.
  timerJumpReseter += engine().time.deltaTime;
  const float t = PersonGenerator::instance ? PersonGenerator::instance->timeNeededToJump : 0.2f;
  if (timerJumpReseter > t) {
    timerJumpReseter = 0;
    UnFillPosition();
  }
  TakeKey();
}

void ShipMovement::TakeKey() {
  GameManager* gm = GameManager::instance.get();
  UIController* ui = UIController::instance.get();
  // Callers may come here on every boarding or frame; the key leaves once per ship, and not at all
  // when one has already been captured.
  if (!keyShipObject || keyTaken || !gm || gm->keyCaptured) return;
  keyTaken = true;
  eng::GameObject& key = *keyShipObject;
  key.layer = 5;
  eng::Ref<eng::GameObject> slot = ui ? ui->inGameKeyPositions : eng::Ref<eng::GameObject>();
  if (slot) {
    key.transform.SetParent(slot->transform.parent(), true);
    key.transform.setLocalPosition(glm::vec3(0.f));
  }
  gm->keyCaptured = true;
  // The callback holds the key and the scene instead of this ship, which may be removed during the
  // half second of flight. The count goes up on landing, and the controller is looked up again at
  // that moment.
  eng::Ref<eng::GameObject> k = keyShipObject;
  eng::Scene* s = &scene();
  const glm::vec3 to = slot ? slot->transform.position() : key.transform.position();
  engine().tweens.move(k, to, 0.5f).onComplete([k, s] {
    if (UIController* u = UIController::instance.get()) {
      u->AddHammerCount(1);
      u->UpdateInGameHammerGUI();
    }
    if (k) s->Destroy(*k);
  });
}

void ShipMovement::OnCollisionEnter(const eng::Collision& c) {
  if (!c.gameObject || c.gameObject->tag != "Ship") return;
  // Only the ordinary ship gives way, by removing itself. Two fever ships or two ordinary ones
  // leave each other alone.
  if (auto* other = c.gameObject->GetComponent<ShipMovement>(); other && other->feverShip && !feverShip) RemoveRaft();
}

void ShipMovement::CanHold(eng::Ref<eng::Material> Mat) {
  if (model) model->setMaterial(Mat);
}
