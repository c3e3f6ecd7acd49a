/*
 * Reacts to trigger exits of objects tagged Ship alone, and calls the UI and the time controller
 * independently, so either may be absent.
 */
#include "game/dock/Tutorial.h"

#include "engine/physics/Collider.h"
#include "game/ships/TimeController.h"
#include "game/ui/UIController.h"

eng::Ref<Tutorial> Tutorial::instance;

void Tutorial::OnTriggerExit(eng::Collider& other) {
  if (other.gameObject().tag != "Ship") return;
  if (UIController* ui = UIController::instance.get()) ui->HandRemoveFromScreen();
  if (TimeController* tc = TimeController::instance.get()) tc->ResetTimeScale();
}
