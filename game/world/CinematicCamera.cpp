/*
 * Carries the view from one level to the next. GoNextLevel shifts the listed objects, turns the
 * animator on and resets the game's values; ResetCinematicCamera then moves the rig to where the
 * camera ended up, turns the animator off and starts play. CameraHalfScene clears the ships in
 * between, and the shakes act on the rig, which takes the camera along as its child.
 */
#include "game/world/CinematicCamera.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/ships/ShipMovement.h"

eng::Ref<CinematicCamera> CinematicCamera::instance;

void CinematicCamera::fields(eng::Fields& f) {
  f("newCamOffset", newCamOffset);
  f("objectToOffset", objectToOffset);
}

void CinematicCamera::methods(eng::Methods& m) {
  m("GoNextLevel", &CinematicCamera::GoNextLevel);
  m("OffsetObjects", &CinematicCamera::OffsetObjects);
  m("CameraHalfScene", &CinematicCamera::CameraHalfScene);
  m("ResetCinematicCamera", &CinematicCamera::ResetCinematicCamera);
  m("ShakeCamera", &CinematicCamera::ShakeCamera);
  m("ShakeCameraSmall", &CinematicCamera::ShakeCameraSmall);
}

void CinematicCamera::Start() {
  if (auto* a = GetComponent<eng::Animator>()) anim = a->ref<eng::Animator>();
}

// Finds the first direct child with a Camera component, or null; deeper descendants are not
// searched.
eng::Transform* CinematicCamera::mainCamera() const {
  for (eng::Transform* c : transform().children())
    if (c->gameObject().GetComponent<eng::Camera>()) return c;
  return nullptr;
}

void CinematicCamera::GoNextLevel() {
  OffsetObjects();
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlaySound("TransitionWoosh");
  if (anim) {
    // ResetCinematicCamera leaves the animator disabled, so it has to be enabled again before the
    // clip can play.
    anim->setEnabled(true);
    anim->Play("CameraNextLevel");
  }
  if (GameManager* gm = GameManager::instance.get()) gm->ResetValues();
}

void CinematicCamera::OffsetObjects() {
  // The offset is subtracted, so a positive z in newCamOffset moves the objects towards negative
  // z.
  for (auto& o : objectToOffset)
    if (o) o->transform.setPosition(o->transform.position() - newCamOffset);
}

void CinematicCamera::CameraHalfScene() {
  std::vector<eng::GameObject*> ships;
  scene().FindGameObjectsWithTag("Ship", ships);
  for (eng::GameObject* s : ships)
    if (auto* sm = s->GetComponent<ShipMovement>()) sm->RemoveRaft();
}

void CinematicCamera::ResetCinematicCamera() {
  eng::Transform* cam = mainCamera();
  if (cam) {
    const glm::vec3 p = cam->position();
    // The camera is detached with its world position kept, so moving the rig doesn't drag it
    // along. With the rig at z 0 and the camera at z 40, the rig moves to 40 and the camera ends
    // at local zero, with no jump in view.
    cam->SetParent(nullptr, true);
    transform().setPosition(p);
    cam->SetParent(&transform(), true);
    cam->setLocalPosition(glm::vec3(0.f));
  }
  // Switched off so that the clip can't move what was just placed.
  if (anim) anim->setEnabled(false);
  if (GameManager* gm = GameManager::instance.get()) {
    gm->StartGame();
    gm->SpeedGame();
  }
}

void CinematicCamera::ShakeCamera() {
  engine().tweens.shakePosition(gameObject().ref(), 0.6f, glm::vec3(1.f), 10, 90.f, false, true);
}

void CinematicCamera::ShakeCameraSmall() {
  engine().tweens.shakePosition(gameObject().ref(), 0.35f, glm::vec3(0.35f, 0.25f, 0.2f), 12, 90.f, false, true);
}
