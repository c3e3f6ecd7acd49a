#include "game/ui/UIController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/analytics/Analytics.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/util/AbbrevationUtility.h"

eng::Ref<UIController> UIController::instance;

void UIController::fields(eng::Fields& f) {
  f("MainGamePanel", MainGamePanel, {.required = true});
  f("inGamePnael", inGamePnael, {.required = true});
  f("startGameBtn", startGameBtn);
  f("resumeGameBtn", resumeGameBtn);
  f("totalGameCoinsText", totalGameCoinsText);
  f("ingameCoinsText", ingameCoinsText);
  f("ingamePassengersLeftText", ingamePassengersLeftText);
  f("passengerProgressFill", passengerProgressFill);
  f("currentLevel", currentLevel);
  f("_ingameScore", _ingameScore);
  f("hammerPanel", hammerPanel);
  f("winGamePanel", winGamePanel);
  f("endGamePanel", endGamePanel);
  f("_storePanel", _storePanel);
  f("skinsPanel", skinsPanel);
  f("inGameKeyPositions", inGameKeyPositions);
  f("handAnimationObject", handAnimationObject);
  f("handAnimator", handAnimator);
  f("tutorialCollider", tutorialCollider);
  f("gDPRPanel", gDPRPanel);
  f("_gdprToggle1", _gdprToggle1);
  f("_gdprToggle2", _gdprToggle2);
  f("privacyPolicyUrl", privacyPolicyUrl);
}

void UIController::methods(eng::Methods& m) {
  m("StartGame", &UIController::StartGame);
  m("HomeButton", &UIController::HomeButton);
  m("ResumeButton", &UIController::ResumeButton);
  m("AddInGameCoins", &UIController::AddInGameCoins);
  m("OpenGDPR", &UIController::OpenGDPR);
  m("AcceptGdpr", &UIController::AcceptGdpr);
  m("OpenPrivacyPolicy", &UIController::OpenPrivacyPolicy);
}

void UIController::Start() {
  show(MainGamePanel, true);
  show(inGamePnael, false);
  show(hammerPanel, false);
  show(endGamePanel, false);
  show(winGamePanel, false);
  inGameCointInt = 0;
  InitiateSkins();
  show(resumeGameBtn, false);
  show(startGameBtn, true);
  inGameHammers = GamePreferences::GetHammers();
  UpdateHammerGUI();
  GenerateStoreItems();
  GenerateElemntStoreItems();
  UpdateTotalCoinGUI();
  WorldLocks();
}

void UIController::StartGame() {
  UpdateInGameCoinGUI();
  UpdateInGameHammerGUI();
  if (GameManager* gm = GameManager::instance.get()) gm->StartGame();
  show(MainGamePanel, false);
  show(inGamePnael, true);
  if (Analytics* a = Analytics::instance.get()) a->LogLevelStartedEvent(GamePreferences::Store().GetInt("level", 0));
  timeStarted = static_cast<float>(engine().time.timeSinceLevelLoad);
}

void UIController::HomeButton() {
  show(inGamePnael, false);
  show(MainGamePanel, true);
  show(resumeGameBtn, true);
  show(startGameBtn, false);
}

void UIController::ResumeButton() {
  show(MainGamePanel, false);
  show(inGamePnael, true);
}

void UIController::AddInGameCoins(int coins) {
  inGameCointInt += coins;
  UpdateInGameCoinGUI();
}

void UIController::UpdateInGameCoinGUI() {
  if (ingameCoinsText)
    ingameCoinsText->SetText(AbbrevationUtility::AbbreviateNumber(static_cast<float>(inGameCointInt)) + " <sprite=0>");
  if (_ingameScore)
    _ingameScore->SetText(
        AbbrevationUtility::AbbreviateNumber(static_cast<float>(GamePreferences::GetGameCoins() + inGameCointInt)));
}

void UIController::UpdateTotalCoinGUI() {
  const std::string t = AbbrevationUtility::AbbreviateNumber(static_cast<float>(GamePreferences::GetGameCoins()));
  for (auto& label : totalGameCoinsText)
    if (label) label->SetText(t);
}

void UIController::refreshPassengers() {
  const float share = inGamePassengers != 0 ? static_cast<float>(inGamePassengersLeft) / static_cast<float>(inGamePassengers) : 0.f;
  for (auto& img : passengerProgressFill)
    if (img) img->setFillAmount(share);
  levelProgress = share;
}

void UIController::SetPassengersLeft(int passengersNumber) {
  inGamePassengers = passengersNumber;
  inGamePassengersLeft = 0;
  refreshPassengers();
  const std::string label = "LEVEL " + std::to_string(GamePreferences::Store().GetInt("level", 0) + 1);
  for (auto& t : currentLevel)
    if (t) t->SetText(label);
  UpdateInGamePassengersLeftGUI();
}

void UIController::RemovePassengersLeft(int passengerCount) {
  inGamePassengersLeft += passengerCount;
  refreshPassengers();
  UpdateInGamePassengersLeftGUI();
}

void UIController::UpdateInGamePassengersLeftGUI() {
  const std::string t = std::to_string(inGamePassengersLeft) + "/" + std::to_string(inGamePassengers);
  for (auto& label : ingamePassengersLeftText)
    if (label) label->SetText(t);
}

void UIController::SetProgressIcon(bool) {}

// The fever meter arrives with its own screen; the steps are counted by the caller meanwhile.
void UIController::StartFever(int) {}
void UIController::EndFever() {}
void UIController::CloseFeverRect() {}

// The win and lose screens arrive with the level-flow screens: until then a win banks its
// coins and key straight away and a loss shows the lose panel.
void UIController::CalculateEndGameCoins() {
  GamePreferences::AddGameCoins(inGameCointInt);
  inGameCointInt = 0;
  if (GameManager* gm = GameManager::instance.get(); gm && gm->keyCaptured) GamePreferences::AddHammers(1);
  UpdateTotalCoinGUI();
  show(inGamePnael, false);
  show(winGamePanel, true);
}

void UIController::LooseGame() {
  show(inGamePnael, false);
  show(endGamePanel, true);
}

void UIController::AddHammerCount(int count) { inGameHammers += count; }
void UIController::UpdateHammerGUI() {}
void UIController::UpdateInGameHammerGUI() {}

// The store strip and skins panel arrive with the economy screens.
void UIController::HideStorePanel() { show(_storePanel, false); }
void UIController::InitiateSkins() {}
void UIController::GenerateStoreItems() {}
void UIController::GenerateElemntStoreItems() {}
void UIController::WorldLocks() {}

void UIController::EnableTutorial() { show(tutorialCollider, true); }
void UIController::RemoveColliderTuorial() { show(tutorialCollider, false); }

void UIController::ShowTuorial() {
  // Off and on again, so the hand's animation starts from its beginning.
  show(handAnimationObject, false);
  show(handAnimationObject, true);
  if (handAnimator && handAnimator->HasState("Show")) handAnimator->Play("Show");
}

void UIController::RemoveTutorial() {
  if (handAnimator) handAnimator->SetTrigger("fadeOut");
}

void UIController::HandRemoveFromScreen() {
  if (handAnimator) handAnimator->SetTrigger("removeHand");
}

void UIController::HideHand() { show(handAnimationObject, false); }
void UIController::OpenGDPR() { show(gDPRPanel, true); }

void UIController::AcceptGdpr() {
  if (!_gdprToggle1 || !_gdprToggle2 || !_gdprToggle1->isOn() || !_gdprToggle2->isOn()) return;
  show(gDPRPanel, false);
  GamePreferences::Store().SetInt("GDPR", 1);
}

void UIController::OpenPrivacyPolicy() {
  if (engine().browser && !privacyPolicyUrl.empty()) engine().browser->openURL(privacyPolicyUrl);
}
