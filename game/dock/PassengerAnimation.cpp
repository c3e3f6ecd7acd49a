/*
 * Carries one passenger through its jump and everything that follows. AnimateToShip boards a ship,
 * hits an obstacle or misses into the water; AnimateOutOffShip goes the other way, from ship to
 * dock. Each outcome is a chain of tweens whose completion callbacks start the next step, and the
 * fatal chains end in StartEndGame a second after the splash. Coins and the passenger count are
 * settled at take-off, except for a miss on a bonus level, which counts on landing in the water.
 */
#include "game/dock/PassengerAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/Vibration.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/world/ObjectPooler.h"
#include "game/dock/PersonGenerator.h"
#include "game/dock/Player.h"
#include "game/ships/ObstacleGenerator.h"
#include "game/ships/ShipMovement.h"
#include "game/ui/UIController.h"
#include "game/world/CinematicCamera.h"
#include "game/world/WorldGenerator.h"
#include "game/util/ShrinkAway.h"

namespace {

bool zipLevel() {
  WorldGenerator* wg = WorldGenerator::instance.get();
  return wg && wg->usingZipLine;
}

}  // namespace

void PassengerAnimation::fields(eng::Fields& f) {
  f("speedToJump", speedToJump, {.min = 0});
  f("particle_SmokePuff", particle_SmokePuff);
  f("particle_Water_Fall", particle_Water_Fall);
  f("textValue", textValue);
  f("particle_Hit_Obstacle", particle_Hit_Obstacle);
  f("coinValue", coinValue, {.min = 0, .max = MaxCoinValue});
}

// Invoke, InvokeRepeating and CancelInvoke below pass AnimatePassenger and StartEndGame as
// strings, so a rename has to be made in both places.
void PassengerAnimation::methods(eng::Methods& m) {
  m("AnimatePassenger", &PassengerAnimation::AnimatePassenger);
  m("AnimateToShip", &PassengerAnimation::AnimateToShip);
  m("AnimateOutOffShip", &PassengerAnimation::AnimateOutOffShip);
  m("StartEndGame", &PassengerAnimation::StartEndGame);
  m("PlaySmokeParticle", &PassengerAnimation::PlaySmokeParticle);
}

void PassengerAnimation::Awake() {
  if (auto* a = gameObject().GetComponentInChildren<eng::Animator>(true)) _anim = a->ref<eng::Animator>();
  if (_anim) _anim->SetFloat("Cycle", engine().random.Range(0.f, 1.f));
}

void PassengerAnimation::Start() {
  if (zipLevel()) Play("IdleHandsUp");
  eng::Random& r = engine().random;
  // Each passenger draws its own delay and period, so a waiting crowd does not fidget in step.
  const float first = r.Range(0.f, 4.f);
  const float every = r.Range(3.2f, 5.6f);
  InvokeRepeating("AnimatePassenger", first, every);
}

void PassengerAnimation::OnDestroy() { CancelInvoke("AnimatePassenger"); }

namespace {

// Stretched while it flies, squashed as it lands. The body takes it, not the passenger, so the
// jump's own tweens on the passenger are left alone.
void Stretch(eng::Engine& e, eng::Transform& root, float flight) {
  eng::Transform* body = root.Find("Body");
  if (!body || flight <= 0.f) return;
  const eng::Ref<eng::GameObject> b = body->gameObject().ref();
  // Finishing a running tween first puts the body back in its own shape; otherwise the new yoyo
  // would start from, and return to, a half-stretched one.
  e.tweens.complete(eng::TweenTarget(b));
  // Out to the stretch and back, landing on its own shape.
  e.tweens.scale(b, {0.8f, 1.3f, 0.8f}, 0.5f * flight).ease(eng::Ease::OutQuad).loops(2, eng::LoopMode::Yoyo);
}

void Squash(eng::Engine& e, eng::Transform& root) {
  eng::Transform* body = root.Find("Body");
  if (!body) return;
  const eng::Ref<eng::GameObject> b = body->gameObject().ref();
  e.tweens.complete(eng::TweenTarget(b));
  e.tweens.scale(b, {1.3f, 0.7f, 1.3f}, 0.12f).ease(eng::Ease::OutQuad).loops(2, eng::LoopMode::Yoyo);
}

}  // namespace

void PassengerAnimation::Play(const char* state) {
  if (_anim) _anim->Play(state);
}

void PassengerAnimation::AnimatePassenger() {
  // A dead passenger's timer stops itself at its next tick.
  if (isDead) {
    Play("Idle");
    CancelInvoke("AnimatePassenger");
    return;
  }
  if (engine().random.Range(0, 2) == 1 && _anim) _anim->SetTrigger(zipLevel() ? "IdleZiplineTrigger" : "idleTrigger");
}

// The first jump of a run plays at the reset pitch and sets buttonPressed; while that flag stays
// set, further jumps raise the pitch by a step of 0.2. Clearing the flag elsewhere starts a new
// run.
void PassengerAnimation::JumpSound() {
  SoundManager* sm = SoundManager::instance.get();
  Player* p = Player::instance.get();
  if (!sm) return;
  if (p && p->buttonPressed) {
    sm->PlaySound_IncreasePitch("Jump", 0.2f);
  } else {
    sm->ResetPitch("Jump");
    if (p) p->buttonPressed = true;
    sm->PlaySound("Jump");
  }
}

// The obstacle is tested first, so it wins even when a ship is in place. With no Player at all the
// jump is a miss.
void PassengerAnimation::AnimateToShip() {
  Player* p = Player::instance.get();
  if (p && p->activeObstacle)
    Hit(3.f * speedToJump, 3.f * speedToJump);
  else if (p && p->currentShipToJump)
    Board();
  else
    Miss();
}

void PassengerAnimation::Board() {
  eng::Engine& e = engine();
  // Relies on AnimateToShip having just checked the Player and its ship; do not call Board from
  // elsewhere without the same checks.
  ShipMovement* s = Player::instance->currentShipToJump->GetComponent<ShipMovement>();
  GameManager* gm = GameManager::instance.get();
  // This test and the seat test below come before anything is parented, paid or counted, so
  // falling back to Miss leaves nothing to undo.
  if (!s || s->pessengerPositions.empty()) return Miss();
  // Once the ship is full the index stays on the last seat: with 6 seats and filledPostion at 6,
  // seat 5 is used again.
  const size_t seatIndex = static_cast<size_t>(std::clamp(s->filledPostion, 0, (int)s->pessengerPositions.size() - 1));
  eng::Ref<eng::GameObject> seat = s->pessengerPositions[seatIndex];
  if (!seat) return Miss();
  eng::Ref<eng::GameObject> self = gameObject().ref();
  transform().SetParent(&seat->transform, true);
  // 0.3 of the seat's scale, like the riders seated on emptying levels; seats scale up to keep
  // riders readable.
  transform().setLocalScale(glm::vec3(0.3f));
  e.tweens.complete(eng::TweenTarget(self));
  transform().setEulerAngles({0.f, 1.f, 0.f});
  JumpSound();
  if (UIController* ui = UIController::instance.get())
    ui->AddBoardingCoins(gm && gm->isBonusLevel ? 5 : coinValue, seat->transform.position());
  PlayHaptic(e, eng::HapticKind::MediumImpact);
  // Counted at take-off, so the tally does not wait for the landing.
  if (gm) gm->SubtractPerson();
  Stretch(e, transform(), 3.f * speedToJump);
  // The target is the seat's local origin, so the jump still lands on the seat while the ship
  // moves.
  e.tweens.jumpLocal(self, glm::vec3(0.f), 1.f, 1, 3.f * speedToJump).onComplete([this, seat] {
    Squash(engine(), transform());
    if (zipLevel()) Play("New State");
    // A rider landing on a seat that already has another child removes itself, so extra passengers
    // are paid and counted without piling up on the last seat.
    if (seat && seat->transform.childCount() >= 2) scene().Destroy(gameObject());
  });
  s->FillPostion();
}

// First leg of a hit: the passenger is thrown to killZone2, then Struck drops it to killZone3 and
// Sink finishes. Play stops at once on ordinary levels, before the throw begins. A missing zone
// makes that leg a jump on the spot.
void PassengerAnimation::Hit(float throwTime, float fallTime) {
  eng::Engine& e = engine();
  GameManager* gm = GameManager::instance.get();
  isDead = true;
  Play("Idle");
  if (gm && !gm->isBonusLevel) gm->gameRunning = false;
  eng::Ref<eng::GameObject> self = gameObject().ref();
  // The kill zones are given as world positions, so the passenger leaves its parent before jumping
  // to them.
  transform().SetParent(nullptr, true);
  e.tweens.complete(eng::TweenTarget(self));
  if (ObstacleGenerator* og = ObstacleGenerator::instance.get()) og->StopAllObstacles();
  const glm::vec3 to = gm && gm->killZone2 ? gm->killZone2->transform.position() : transform().position();
  e.tweens.jump(self, to, 2.f, 1, throwTime).onComplete([this, fallTime] { Struck(fallTime); });
}

void PassengerAnimation::Struck(float fallTime) {
  eng::Engine& e = engine();
  GameManager* gm = GameManager::instance.get();
  PlayHaptic(e, eng::HapticKind::Failure);
  transform().setEulerAngles({0.f, 270.f, 0.f});
  if (particle_Hit_Obstacle) {
    // Parented to the passenger, so the effect travels with it through the fall.
    eng::GameObject& fx = scene().Instantiate(*particle_Hit_Obstacle, transform().position() + glm::vec3(0, 1.8f, 0),
                                              particle_Hit_Obstacle->transform.rotation(), &transform());
    (void)fx;
  }
  if (CinematicCamera* cam = CinematicCamera::instance.get()) cam->ShakeCamera();
  const glm::vec3 to = gm && gm->killZone3 ? gm->killZone3->transform.position() : transform().position();
  e.tweens.jump(gameObject().ref(), to, 1.f, 1, fallTime).onComplete([this] { Sink(); });
}

void PassengerAnimation::Splash() {
  // On the water where the passenger went in: the spray, the rings it leaves and a small shake.
  if (CinematicCamera* cam = CinematicCamera::instance.get()) cam->ShakeCameraSmall();
  if (!particle_Water_Fall) return;
  glm::vec3 at = transform().position();
  // Height 0 is the water's surface; the passenger's own height at this moment depends on where
  // the kill zone was placed.
  at.y = 0.f;
  ObjectPooler::Spawn(scene(), *particle_Water_Fall, at, particle_Water_Fall->transform.rotation());
}

void PassengerAnimation::SinkSlowly() {
  // Under the surface within the second before the level ends.
  const eng::Ref<eng::GameObject> self = gameObject().ref();
  // Keep 0.9 below the 1.0 second passed to Invoke for StartEndGame, which destroys the passenger
  // and would cut a longer sinking short.
  engine().tweens.moveAxis(self, eng::Axis::Y, transform().position().y - 1.4f, 0.9f).ease(eng::Ease::InQuad);
}

void PassengerAnimation::Sink() {
  Invoke("StartEndGame", 1.0);
  Splash();
  SinkSlowly();
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlaySound("Splash");
}

// A single fall to killZone. On an ordinary level play stops now and the level ends a second after
// the splash; a bonus level keeps running.
void PassengerAnimation::Miss() {
  eng::Engine& e = engine();
  GameManager* gm = GameManager::instance.get();
  isDead = true;
  Play("idle");
  if (gm && !gm->isBonusLevel) gm->gameRunning = false;
  eng::Ref<eng::GameObject> self = gameObject().ref();
  transform().SetParent(nullptr, true);
  e.tweens.complete(eng::TweenTarget(self));
  const glm::vec3 to = gm && gm->killZone ? gm->killZone->transform.position() : transform().position();
  Stretch(e, transform(), 4.f * speedToJump);
  e.tweens.jump(self, to, 2.f, 1, 4.f * speedToJump).onComplete([this] {
    eng::Engine& en = engine();
    GameManager* g = GameManager::instance.get();
    PlayHaptic(en, eng::HapticKind::HeavyImpact);
    if (SoundManager* sm = SoundManager::instance.get()) sm->PlaySound("Splash");
    Splash();
    SinkSlowly();
    // On a bonus level a miss costs only its coins: the passenger is counted as used up and
    // shrinks away.
    if (g && g->isBonusLevel) {
      g->SubtractPerson();
      ShrinkAway(en.tweens, gameObject(), 0.2f);
    } else {
      Invoke("StartEndGame", 1.0);
    }
  });
}

void PassengerAnimation::AnimateOutOffShip() {
  eng::Engine& e = engine();
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->jumpGroundZone) {
    transform().SetParent(&gm->jumpGroundZone->transform, true);
    // Called after the parenting, so the newcomer already stands under jumpGroundZone when the
    // crowd is thinned.
    gm->ThinGroundCrowd();
  }
  // From here speedToJump is the whole flight time, with the factor 3 included: a timeNeededToJump
  // of 0.1 gives 0.3 seconds. That is why the calls below pass it without multiplying again.
  if (PersonGenerator* pg = PersonGenerator::instance.get()) speedToJump = 3.f * pg->timeNeededToJump;
  Player* p = Player::instance.get();
  if (p && p->activeObstacle) {
    Hit(speedToJump, speedToJump);
    return;
  }
  JumpSound();
  if (gm) gm->SubtractPerson();
  eng::Ref<eng::GameObject> self = gameObject().ref();
  Stretch(e, transform(), speedToJump);
  e.tweens.jumpLocal(self, glm::vec3(0.f), 1.f, 1, speedToJump).onComplete([this, self] {
    eng::Engine& en = engine();
    Squash(en, transform());
    PlayHaptic(en, eng::HapticKind::MediumImpact);
    // The body becomes solid and dynamic only on landing; any earlier, physics would work against
    // the jump tween.
    if (auto* cap = GetComponent<eng::CapsuleCollider>()) cap->isTrigger = false;
    if (auto* body = GetComponent<eng::Rigidbody>()) body->isKinematic = false;
    // Every jump ends at the zone's local origin, so a random sidestep spreads the crowd out; the
    // height is kept.
    const float a = static_cast<float>(en.random.Range(0, 5));
    const float b = static_cast<float>(en.random.Range(-2, 0));
    const glm::vec3 to(a, transform().localPosition().y, b);
    en.tweens.moveLocal(self, to, 0.1f).onComplete([this] {
      // The push waits for the sidestep to finish, since a running tween would overwrite the
      // movement it causes.
      if (auto* body = GetComponent<eng::Rigidbody>()) body->AddForce(glm::vec3(1.f), eng::ForceMode::Impulse);
    });
    if (zipLevel()) Play("New State");
  });
  if (UIController* ui = UIController::instance.get()) ui->AddInGameCoins(gm && gm->isBonusLevel ? 5 : coinValue);
}

// Destroying the passenger comes last, once the GameManager has been told.
void PassengerAnimation::StartEndGame() {
  if (GameManager* gm = GameManager::instance.get()) gm->EndGame();
  scene().Destroy(gameObject());
}

void PassengerAnimation::PlaySmokeParticle() {
  if (particle_SmokePuff) particle_SmokePuff->Play();
}
