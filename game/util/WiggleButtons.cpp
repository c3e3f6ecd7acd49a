/*
 * Hooks the button's click to a scale punch; without a Button on the object, Start adds no
 * listener.
 */
#include "game/util/WiggleButtons.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

void WiggleButtons::Awake() {
  if (auto* b = GetComponent<eng::Button>()) buttonAnimate = b->ref<eng::Button>();
}

void WiggleButtons::Start() {
  if (!buttonAnimate) return;
  eng::Ref<WiggleButtons> self = ref<WiggleButtons>();
  buttonAnimate->addListener([self] {
    if (self) self->TaskOnClick();
  });
}

void WiggleButtons::TaskOnClick() {
  eng::TweenSystem& tw = engine().tweens;
  eng::Ref<eng::GameObject> obj = gameObject().ref();
  // Finishes a punch still running, so that quick presses don't start from a half-stretched scale
  // and leave the button distorted.
  tw.complete(eng::TweenTarget(obj));
  tw.punchScale(obj, glm::vec3(0.5f), 0.25f, 10, 1.f).unscaled();
}
