/*
 * Update reads the pointer each frame and, while it is held, asks PersonGenerator to send
 * passengers or, on an emptying level, asks the target ship to let them off. The trigger callbacks
 * decide that target by keeping a list of ships in the area and passing the newest to TakeTarget.
 * firstPlay separates the first action of a hold from its timed repeats, and EndHold rearms it
 * together with the repeat timers.
 */
#include "game/dock/Player.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/dock/PersonGenerator.h"
#include "game/ships/ObstacleGenerator.h"
#include "game/ships/ObstacleMovement.h"
#include "game/ships/ShipGenerator.h"
#include "game/ships/ShipMovement.h"
#include "game/ships/TimeController.h"
#include "game/ui/UIController.h"
#include "game/world/WorldGenerator.h"

eng::Ref<Player> Player::instance;

void Player::fields(eng::Fields& f) {
  f("regularMaterial", regularMaterial, {.required = true});
  f("canHoldMaterial", canHoldMaterial, {.required = true});
}

void Player::methods(eng::Methods& m) {
  m("RefreshTutorial", &Player::RefreshTutorial);
  m("AddFeverShip", &Player::AddFeverShip);
}

void Player::Awake() {
  instance = ref<Player>();
  RefreshTutorial();
}

// The result is cached, so this has to be called again after the saved level changes; the tutorial
// belongs to level 0.
void Player::RefreshTutorial() { tutorialOn = GamePreferences::GetLevel() == 0; }

void Player::Update() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  const eng::Input& in = engine().input;
  // A release ends the hold even while play is stopped (a win or a loss during the hold), so
  // the next hold starts afresh: its first passenger at once, its jump sound at base pitch.
  if (!gm->gameRunning) {
    if (in.GetMouseButtonUp()) EndHold(false);
    return;
  }
  UIController* ui = UIController::instance.get();
  WorldGenerator* wg = WorldGenerator::instance.get();
  PersonGenerator* pg = PersonGenerator::instance.get();
  ShipMovement* ship = currentShipToJump ? currentShipToJump->GetComponent<ShipMovement>() : nullptr;
  if (in.GetMouseButton()) {
    if (in.pointerOverUI) return;
    if (!gm->allowJump) return;
    if (ui) ui->HideStorePanel();
    // The first level teaches: a hold over empty water waits for the next ship rather than
    // sending passengers to fall in.
    if (tutorialOn && !currentShipToJump && !(wg && wg->isEmptying)) return;
    // On an emptying level the passengers come off the ship, not the queue, but the rhythm is the
    // same: one at once, then one per interval. Without a target ship the hold does nothing here,
    // yet still uses up firstPlay.
    if (wg && wg->isEmptying) {
      if (firstPlay) {
        if (ship) ship->UnFillPosition();
        firstPlay = false;
      } else if (ship) {
        ship->UnFillPositionByTime();
      }
    } else {
      if (firstPlay) {
        if (pg) pg->MovePerson();
      } else if (pg) {
        pg->MovePersonRow();
      }
      // The tutorial's slow motion ends on the first frame of every hold, the very first hold
      // of the game included (which starts on the timed repeat).
      if (!timScaleReseter && tutorialOn) {
        timScaleReseter = true;
        if (currentShipToJump)
          if (TimeController* tc = TimeController::instance.get()) tc->ResetTimeScale();
      }
      if (firstPlay) {
        firstPlay = false;
        if (ui) ui->HideStorePanel();
      }
    }
    return;
  }
  if (in.GetMouseButtonUp()) EndHold(true);
}

// Rearms everything a hold uses up. The playing argument affects the tutorial hand alone; timers
// and flags are reset in both cases.
void Player::EndHold(bool playing) {
  buttonPressed = false;
  firstPlay = true;
  if (tutorialOn) {
    // While play is stopped no hand is up: a fade trigger set now would wait and hide the next.
    if (playing)
      if (UIController* ui = UIController::instance.get()) ui->RemoveTutorial();
    // Another ship entering during the hold can slow time again, and the hold won't undo that
    // because timScaleReseter is already set. The release does it here. A hold that never reset
    // the time leaves the slow motion running.
    if (timScaleReseter)
      if (TimeController* tc = TimeController::instance.get()) tc->ResetTimeScale();
  }
  WorldGenerator* wg = WorldGenerator::instance.get();
  if (wg && wg->isEmptying && currentShipToJump)
    if (ShipMovement* ship = currentShipToJump->GetComponent<ShipMovement>()) ship->timerJumpReseter = 0;
  timScaleReseter = false;
  if (PersonGenerator* pg = PersonGenerator::instance.get()) pg->timerJumpReseter = 0;
}

void Player::TrackObstacle(eng::GameObject& o) {
  // A fish counts as an obstacle only while it is up; other obstacles count throughout.
  // OnTriggerStay repeats this test, so a fish that rises or dives inside the area changes
  // activeObstacle without a new enter event.
  ObstacleMovement* om = o.GetComponent<ObstacleMovement>();
  if (!om || !om->isFishObstacle || om->isFishUp)
    activeObstacle = o.ref();
  else
    activeObstacle.reset();
}

void Player::OnTriggerEnter(eng::Collider& other) {
  eng::GameObject& o = other.gameObject();
  GameManager* gm = GameManager::instance.get();
  if (o.tag == "Ship") {
    UIController* ui = UIController::instance.get();
    if (tutorialOn) {
      if (ui) ui->ShowTuorial();
      if (TimeController* tc = TimeController::instance.get()) tc->SlowTimeScale();
    }
    if (gm) gm->allowJump = true;
    // Removing the ship before adding it keeps one entry per ship and moves a returning one to the
    // end, where the newest is expected.
    std::erase_if(shipsInArea_, [&](const eng::Ref<eng::GameObject>& r) { return !r || r.get() == &o; });
    shipsInArea_.push_back(o.ref());
    TakeTarget(o);
    if (SoundManager* s = SoundManager::instance.get()) s->PlaySound("JumpAreaReached");
  } else if (o.tag == "Obstacle") {
    TrackObstacle(o);
  }
}

void Player::OnTriggerStay(eng::Collider& other) {
  if (other.gameObject().tag == "Obstacle") TrackObstacle(other.gameObject());
}

void Player::OnTriggerExit(eng::Collider& other) {
  eng::GameObject& o = other.gameObject();
  if (o.tag == "Ship") {
    ShipMovement* sm = o.GetComponent<ShipMovement>();
    if (sm && sm->feverShip) {
      if (UIController* ui = UIController::instance.get()) ui->CloseFeverRect();
      WorldGenerator* wg = WorldGenerator::instance.get();
      ObstacleGenerator* og = ObstacleGenerator::instance.get();
      // Obstacles start again once the fever ship has left. Fish is tested first, so a world with
      // both flags set passes 1.
      if (wg && og) {
        if (wg->usingFish)
          og->StartGeneartingObstacles(1);
        else if (wg->usingLog)
          og->StartGeneartingObstacles(0);
      }
    }
    if (sm && sm->model) sm->model->setMaterial(regularMaterial);
    // This also drops references to destroyed ships, which the dereference of back() below depends
    // on. If A and then B are inside and B leaves, A becomes the target; if A leaves first, B is
    // taken again.
    std::erase_if(shipsInArea_, [&](const eng::Ref<eng::GameObject>& r) { return !r || r.get() == &o; });
    if (tutorialOn && shipsInArea_.empty())
      if (UIController* ui = UIController::instance.get()) ui->HandRelease();
    // A ship still inside (the fever ship too) stays the target when another one leaves.
    if (!shipsInArea_.empty()) {
      TakeTarget(*shipsInArea_.back());
    } else {
      // The target may be a different ship from the one leaving, so its material is put back
      // separately before the reference is cleared.
      if (currentShipToJump)
        if (ShipMovement* cur = currentShipToJump->GetComponent<ShipMovement>(); cur && cur->model)
          cur->model->setMaterial(regularMaterial);
      if (GameManager* gm = GameManager::instance.get(); gm && gm->particle_ZipIndicator)
        gm->particle_ZipIndicator->SetActive(false);
      currentShipToJump.reset();
    }
  } else if (o.tag == "Obstacle") {
    // Cleared whichever obstacle leaves; one still inside is picked up again by the next
    // OnTriggerStay.
    activeObstacle.reset();
  }
}

void Player::TakeTarget(eng::GameObject& ship) {
  // The previous target isn't changed back here: a ship still in the area keeps canHoldMaterial
  // until its own exit.
  currentShipToJump = ship.ref();
  if (ShipMovement* sm = ship.GetComponent<ShipMovement>(); sm && sm->model) sm->model->setMaterial(canHoldMaterial);
  if (GameManager* gm = GameManager::instance.get(); gm && gm->particle_ZipIndicator)
    gm->particle_ZipIndicator->SetActive(true);
}

void Player::AddFeverShip() {
  ++feverShipCount;
  if (SoundManager* s = SoundManager::instance.get()) s->PlaySound("BoatFull");
  if (UIController* ui = UIController::instance.get()) ui->StartFever(feverShipCount);
  // StartFever has already been given the count of 3 at this point, so the reset affects only the
  // next round: full ships report 1, 2, 3, then 1 again.
  if (feverShipCount == 3) {
    feverShipCount = 0;
    if (ShipGenerator* sg = ShipGenerator::instance.get()) sg->GenearteFeverShip();
  }
}
