#include "game/world/CinematicCamera.h"

#include "engine/core/Engine.h"

eng::Ref<CinematicCamera> CinematicCamera::instance;

void CinematicCamera::ShakeCamera() {
  engine().tweens.shakePosition(gameObject().ref(), 0.6f, glm::vec3(1.f), 10, 90.f, false, true);
}
