/*
 * Acts only while SpeedUpShips is set: an entering collider tagged Ship slows the game and ends
 * the HUD's fever.
 */
#include "game/ships/SlowDownShips.h"

#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/ui/UIController.h"

void SlowDownShips::OnTriggerEnter(eng::Collider& other) {
  GameManager* gm = GameManager::instance.get();
  if (!gm || other.gameObject().tag != "Ship" || !gm->SpeedUpShips) return;
  gm->SlowGame();
  if (UIController* ui = UIController::instance.get()) ui->EndFever();
}
