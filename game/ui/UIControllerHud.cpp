// The home screen and the HUD: start, home and resume, the coin and passenger counters.
#include "game/ui/UIController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/analytics/Analytics.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/util/AbbrevationUtility.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"

void UIController::StartGame() {
  UpdateInGameCoinGUI();
  UpdateInGameHammerGUI();
  if (GameManager* gm = GameManager::instance.get()) gm->StartGame();
  show(MainGamePanel, false);
  show(inGamePnael, true);
  if (handWanted) ShowTuorial();
  if (Analytics* a = Analytics::instance.get()) a->LogLevelStartedEvent(GamePreferences::GetLevel());
  timeStarted = static_cast<float>(engine().time.timeSinceLevelLoad);
}

void UIController::HomeButton() {
  show(handAnimationObject, false);  // back with the HUD while a ship is still in reach
  show(inGamePnael, false);
  show(MainGamePanel, true);
  show(resumeGameBtn, true);
  show(startGameBtn, false);
}

void UIController::ResumeButton() {
  show(MainGamePanel, false);
  show(inGamePnael, true);
  if (handWanted) ShowTuorial();
}

// Coin sums stop at the largest int rather than wrap negative (a save's total is outside input).
static int addCoins(int a, int b) { return std::max(0, GamePreferences::SaturatingAdd(a, b)); }

void UIController::AddInGameCoins(int coins) {
  inGameCointInt = addCoins(inGameCointInt, coins);
  UpdateInGameCoinGUI();
  if (coins > 0 && ingameCoinsText) PopScale(engine().tweens, ingameCoinsText->gameObject());
}

void UIController::UpdateInGameCoinGUI() {
  if (ingameCoinsText)
    ingameCoinsText->SetText(AbbrevationUtility::AbbreviateNumber(static_cast<float>(inGameCointInt)) + " <sprite=0>");
  if (_ingameScore)
    _ingameScore->SetText(
        AbbrevationUtility::AbbreviateNumber(static_cast<float>(addCoins(GamePreferences::GetGameCoins(), inGameCointInt))));
}

void UIController::UpdateTotalCoinGUI() {
  const std::string t = AbbrevationUtility::AbbreviateNumber(static_cast<float>(GamePreferences::GetGameCoins()));
  for (auto& label : totalGameCoinsText)
    if (label) label->SetText(t);
  refreshPriceButtons();
}

void UIController::refreshPassengers() {
  const float share = inGamePassengers != 0 ? static_cast<float>(inGamePassengersLeft) / static_cast<float>(inGamePassengers) : 0.f;
  for (auto& img : passengerProgressFill)
    if (img) img->setFillAmount(share);
  levelProgress = share;
}

// The current world scene's 3D signs (booth and zip line), where it has them.
void UIController::writeSigns(int count) {
  const WorldGenerator* wg = WorldGenerator::instance.get();
  SceneType* type = wg ? wg->currentSceneType.get() : nullptr;
  if (!type) return;
  const std::string t = std::to_string(count);
  for (eng::Text* sign : {type->sign.get(), type->sign_zip.get()})
    if (sign) sign->SetText(t);
}

void UIController::SetPassengersLeft(int passengersNumber) {
  inGamePassengers = passengersNumber;
  inGamePassengersLeft = 0;
  refreshPassengers();
  const std::string label = "LEVEL " + std::to_string(GamePreferences::GetLevel() + 1);
  for (auto& t : currentLevel)
    if (t) t->SetText(label);
  writeSigns(inGamePassengers);
  UpdateInGamePassengersLeftGUI();
}

void UIController::RemovePassengersLeft(int passengerCount) {
  inGamePassengersLeft += passengerCount;
  refreshPassengers();
  writeSigns(inGamePassengers - inGamePassengersLeft);
  UpdateInGamePassengersLeftGUI();
}

void UIController::UpdateInGamePassengersLeftGUI() {
  const std::string t = std::to_string(inGamePassengersLeft) + "/" + std::to_string(inGamePassengers);
  for (auto& label : ingamePassengersLeftText)
    if (label) label->SetText(t);
}

void UIController::SetProgressIcon(bool) {}
