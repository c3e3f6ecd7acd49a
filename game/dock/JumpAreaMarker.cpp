/*
 * Colours and pulses the jump area's mark each frame from the Player's current obstacle and ship,
 * so it holds no game state that could go stale.
 */
#include "game/dock/JumpAreaMarker.h"

#include "engine/core/Engine.h"
#include "engine/math/PortableMath.h"
#include "engine/render/MeshRenderer.h"
#include "game/dock/Player.h"

void JumpAreaMarker::fields(eng::Fields& f) {
  f("ring", ring);
  f("fill", fill);
  f("emptyColor", emptyColor);
  f("readyColor", readyColor);
  f("blockedColor", blockedColor);
  f("fillAlpha", fillAlpha, {.min = 0, .max = 1});
  f("pulse", pulse, {.min = 0, .max = 1});
}

void JumpAreaMarker::Start() { baseScale = transform().localScale(); }

void JumpAreaMarker::LateUpdate() {
  const Player* p = Player::instance.get();
  // The obstacle is tested before the ship, the same order AnimateToShip uses, so the mark agrees
  // with what a jump would do.
  state_ = !p                    ? State::Empty
           : p->activeObstacle   ? State::Blocked
           : p->currentShipToJump ? State::Ready
                                  : State::Empty;
  const eng::Color c = state_ == State::Ready ? readyColor : state_ == State::Blocked ? blockedColor : emptyColor;
  if (eng::MeshRenderer* r = ring.get()) {
    r->overrideColor = true;
    r->color = c;
  }
  if (eng::MeshRenderer* r = fill.get()) {
    r->overrideColor = true;
    r->color = eng::Color(c.r, c.g, c.b, c.a * fillAlpha);
  }
  // Unscaled, so the tutorial's slow motion does not slow the beat that says "hold now".
  phase = state_ == State::Ready ? phase + engine().time.unscaledDeltaTime : 0.f;
  // Phase restarts at 0, where the sine is 0, so a pulse begins at normal size; a pulse of 0.06
  // then swings the scale between 0.94 and 1.06.
  const float k = 1.f + pulse * eng::pmath::sin(phase * 9.f);
  transform().setLocalScale(glm::vec3(baseScale.x * k, baseScale.y, baseScale.z * k));
}
