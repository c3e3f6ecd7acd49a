/*
 * Looks for the PiggyBankController on the direct parent only, and does nothing without one.
 */
#include "game/economy/EndedChestAnimation.h"

#include "game/economy/PiggyBankController.h"

void EndedChestAnimation::EndedOpenAnimation() {
  eng::Transform* parent = transform().parent();
  if (!parent) return;
  if (auto* chest = parent->gameObject().GetComponent<PiggyBankController>()) chest->AnimateCoins();
}
