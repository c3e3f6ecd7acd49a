#include "game/ships/TimeController.h"

#include "engine/core/Engine.h"

eng::Ref<TimeController> TimeController::instance;

void TimeController::methods(eng::Methods& m) {
  m("SlowTimeScale", &TimeController::SlowTimeScale);
  m("ResetTimeScale", &TimeController::ResetTimeScale);
}

// The tween starts from the time scale of the moment and overwrites it on every update; it runs
// on real time so that the slow motion it makes does not stretch it.
void TimeController::easeTo(float target) {
  eng::Time* t = &engine().time;
  engine()
      .tweens.value(eng::TweenTarget(ref<TimeController>()), [t] { return t->timeScale; },
                    [t](float v) { t->timeScale = v; }, target, 0.1f)
      .ease(eng::Ease::InSine)
      .unscaled();
}

void TimeController::SlowTimeScale() { easeTo(0.3f); }
void TimeController::ResetTimeScale() { easeTo(1.f); }
