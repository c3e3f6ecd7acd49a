// The first level's tutorial hand and the consent panel.
#include "game/ui/UIController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GamePreferences.h"

void UIController::EnableTutorial() { show(tutorialCollider, true); }

void UIController::RemoveColliderTuorial() { show(tutorialCollider, false); }

bool UIController::playScreenShown() const {
  auto up = [](const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); };
  return up(inGamePnael) && !up(MainGamePanel) && !up(winGamePanel) && !up(endGamePanel) && !up(hammerPanel) &&
         !up(skinsPanel) && !up(gDPRPanel);
}

void UIController::ShowTuorial() {
  handWanted = true;
  // Over the home, win or lose screen the hand would point at a press that does not play: it
  // waits for the HUD (StartGame, ResumeButton).
  if (!playScreenShown()) {
    show(handAnimationObject, false);
    return;
  }
  if (handCaption) handCaption->SetText("HOLD");
  // Off and on again, so the hand's animation starts from its beginning.
  show(handAnimationObject, false);
  show(handAnimationObject, true);
  if (handAnimator && handAnimator->HasState("Show")) handAnimator->Play("Show");
}

void UIController::RemoveTutorial() {
  handWanted = false;
  if (handAnimator) handAnimator->SetTrigger("fadeOut");
}

void UIController::HandRemoveFromScreen() {
  handWanted = false;
  if (handAnimator) handAnimator->SetTrigger("removeHand");
}

void UIController::HandRelease() {
  // Only a finger still down has something to let go of; otherwise the hand just waits to go.
  if (handCaption && handAnimationObject && handAnimationObject->activeSelf() && engine().input.GetMouseButton())
    handCaption->SetText("RELEASE");
}

void UIController::HideHand() {
  handWanted = false;
  show(handAnimationObject, false);
}

void UIController::OpenGDPR() {
  // Reopened after an acceptance: the boxes show what was agreed, and can be changed.
  if (GamePreferences::Store().GetInt("GDPR", 0) == 1)
    for (auto* t : {&_gdprToggle1, &_gdprToggle2})
      if (*t) (*t)->setIsOn(true);
  show(gDPRPanel, true);
}

void UIController::dimAccept() {
  if (!_gdprAccept) return;
  const bool ready = _gdprToggle1 && _gdprToggle2 && _gdprToggle1->isOn() && _gdprToggle2->isOn();
  // Still pressable when dimmed: a press then does nothing, as before.
  const float a = ready ? 1.f : 0.4f;
  auto dim = [a](eng::GameObject& o) {
    for (const auto& c : o.components())
      if (auto* g = dynamic_cast<eng::Graphic*>(c.get())) g->setAlpha(a);
  };
  dim(*_gdprAccept);
  for (eng::Transform* c : _gdprAccept->transform.children()) dim(c->gameObject());
}

void UIController::AcceptGdpr() {
  if (!_gdprToggle1 || !_gdprToggle2 || !_gdprToggle1->isOn() || !_gdprToggle2->isOn()) return;
  show(gDPRPanel, false);
  GamePreferences::Store().SetInt("GDPR", 1);
}

void UIController::OpenPrivacyPolicy() {
  if (engine().browser && !privacyPolicyUrl.empty()) engine().browser->openURL(privacyPolicyUrl);
}
