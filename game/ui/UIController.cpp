/*
 * Binds the controller's scene references and tuning values, registers the operations that can be
 * reached by name, and brings the interface to its opening state. Start first sets which screens
 * are visible, then loads saved values and fills the counters and store lists, and finally wires
 * the consent boxes. The instance pointer is set earlier, in Awake, so other objects can find the
 * controller before Start has run.
 */
#include "game/ui/UIController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GamePreferences.h"
#include "game/economy/StoreCharItem.h"

eng::Ref<UIController> UIController::instance;

void UIController::fields(eng::Fields& f) {
  // Only the home panel and the HUD panel are marked as required. Other references may be left
  // unset, and show() passes over an unset object.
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
  f("feverText", feverText);
  f("feverImageFill", feverImageFill);
  f("feverRect", feverRect);
  f("feverRectOn", feverRectOn);
  f("rectPoisitionTo", rectPoisitionTo);
  f("rectPositionDefault", rectPositionDefault);
  f("perfectCanvasObjects", perfectCanvasObjects);
  // An empty list is accepted and means no praise objects, but a list of one or two is refused
  // because it would leave a fever step without its object.
  f.check(perfectCanvasObjects.empty() || perfectCanvasObjects.size() >= 3, "perfectCanvasObjects",
          "one praise object per fever step: at least three");
  f("worldLocks", worldLocks);
  f("travelWorldLocks", travelWorldLocks);
  f("continueGame", continueGame);
  f("travelGame", travelGame);
  f("worldProgressFill", worldProgressFill);
  f("travelCost", travelCost);
  f("_boat", _boat);
  f("world1to2", world1to2);
  f("world2to3", world2to3);
  f("_travelBtn", _travelBtn);
  f("_skinsBtn", _skinsBtn);
  f("_elementsBtn", _elementsBtn);
  f("_skinsMenu", _skinsMenu);
  f("_scrollSkins", _scrollSkins);
  f("_skrollElements", _skrollElements);
  f("_activeColor", _activeColor);
  f("_skinsCloseBtn", _skinsCloseBtn);
  f("_storeItemTemplate", _storeItemTemplate);
  f("_storeCharHolder", _storeCharHolder);
  f("_storeItemElementTemplate", _storeItemElementTemplate);
  f("_storeElementHolder", _storeElementHolder);
  // Store entries are stacked by this distance, so the minimum keeps them from all landing on the
  // same spot.
  f("storeItemSpacing", storeItemSpacing, {.min = 1});
  f("hammerPanel", hammerPanel);
  f("winGamePanel", winGamePanel);
  f("endGamePanel", endGamePanel);
  f("_storePanel", _storePanel);
  f("skinsPanel", skinsPanel);
  f("hammerCountText", hammerCountText);
  f("unlockedPanel", unlockedPanel);
  f("inGamePanelKeys", inGamePanelKeys);
  f("winGameKeys", winGameKeys);
  f("keyPanelKeys", keyPanelKeys);
  f("inGameKeyPositions", inGameKeyPositions);
  f("maxCoinChance", maxCoinChance);
  f("minCoinChance", minCoinChance);
  f("restartButtonHammerPanel", restartButtonHammerPanel);
  f("addHammersHammerPanel", addHammersHammerPanel);
  f("piggyBank", piggyBank);
  f("chestHolder", chestHolder);
  f("coinAnimatedPositionRef", coinAnimatedPositionRef);
  f("chestSpacing", chestSpacing);
  f("continuGameAdWatch", continuGameAdWatch);
  f("continuGameBtn", continuGameBtn);
  f("restartGameBtnContinue", restartGameBtnContinue);
  f("winCoinsText", winCoinsText);
  f("continuePrices", continuePrices);
  f("addKeysPrices", addKeysPrices);
  // Each entry is checked, not just the first, since a later world uses a later price. A price of
  // 0 is valid.
  for (int p : continuePrices) f.check(p >= 0, "continuePrices", "prices are 0 or more");
  for (int p : addKeysPrices) f.check(p >= 0, "addKeysPrices", "prices are 0 or more");
  f("continueSeconds", continueSeconds, {.min = 0.1});
  f("continuePriceText", continuePriceText);
  f("addKeysPriceText", addKeysPriceText);
  f("unlockedImage", unlockedImage);
  f("unlockedName", unlockedName);
  f("unlockedSeconds", unlockedSeconds, {.min = 0.1});
  f("winStars", winStars);
  f("winBalanceText", winBalanceText);
  f("winBalanceIcon", winBalanceIcon);
  f("winCoinTemplate", winCoinTemplate);
  f("worldProgressText", worldProgressText);
  f("coinPopTemplate", coinPopTemplate);
  f("coinPopTarget", coinPopTarget);
  f("popRise", popRise);
  // Zero is allowed here, unlike the countdown and the unlocked panel above, which need at least
  // 0.1 seconds.
  f("praiseSeconds", praiseSeconds, {.min = 0});
  f("handAnimationObject", handAnimationObject);
  f("handAnimator", handAnimator);
  f("tutorialCollider", tutorialCollider);
  f("gDPRPanel", gDPRPanel);
  f("_gdprToggle1", _gdprToggle1);
  f("_gdprToggle2", _gdprToggle2);
  f("_gdprAccept", _gdprAccept);
  f("handCaption", handCaption);
  f("_storeBackdrop", _storeBackdrop);
  f("privacyPolicyUrl", privacyPolicyUrl);
}

// The strings are the names under which these operations are looked up, so renaming a C++ method
// does not require changing its string. Operations absent from the list, such as StartFever or
// LooseGame, are reached through direct calls.
void UIController::methods(eng::Methods& m) {
  m("StartGame", &UIController::StartGame);
  m("HomeButton", &UIController::HomeButton);
  m("ResumeButton", &UIController::ResumeButton);
  m("AddInGameCoins", &UIController::AddInGameCoins);
  m("ContinuGame", &UIController::ContinuGame);
  m("AddKeysForCoins", &UIController::AddKeysForCoins);
  m("CloseUnlockedPanel", &UIController::CloseUnlockedPanel);
  m("RestartScene", &UIController::RestartScene);
  m("GoToNextLevel", &UIController::GoToNextLevel);
  m("OpenFeverRect", &UIController::OpenFeverRect);
  m("InvokeFeverVibrate", &UIController::InvokeFeverVibrate);
  m("CloseFeverRect", &UIController::CloseFeverRect);
  m("EndFever", &UIController::EndFever);
  m("ToggleSkinsSlide", &UIController::ToggleSkinsSlide);
  m("Travel", &UIController::Travel);
  m("OpenSkinsPanel", &UIController::OpenSkinsPanel);
  m("OpeneElementsPanel", &UIController::OpeneElementsPanel);
  m("SkinPanelOpen", &UIController::SkinPanelOpen);
  m("SkinPanelClose", &UIController::SkinPanelClose);
  m("OpenGDPR", &UIController::OpenGDPR);
  m("AcceptGdpr", &UIController::AcceptGdpr);
  m("OpenPrivacyPolicy", &UIController::OpenPrivacyPolicy);
  m("CloseSkinPanel", &UIController::CloseSkinPanel);
}

void UIController::Start() {
  // Every panel of the level flow is set explicitly, so the opening screen does not depend on
  // which panels were left active in the scene.
  show(MainGamePanel, true);
  show(inGamePnael, false);
  show(hammerPanel, false);
  show(endGamePanel, false);
  show(winGamePanel, false);
  // This counts the coins of the current level only and starts from nothing; the total balance is
  // refreshed separately below.
  inGameCointInt = 0;
  InitiateSkins();
  show(resumeGameBtn, false);
  show(startGameBtn, true);
  // The panel's own active flag is read before showStoreWithHud runs, so storeWanted records how
  // the scene was set up and not the effect of that call. Without a panel it is false.
  storeWanted = _storePanel && _storePanel->activeSelf();
  showStoreWithHud(false);
  // The saved key count is loaded before the display is refreshed, so the refresh does not start
  // from the field's default of 0.
  inGameHammers = GamePreferences::GetHammers();
  UpdateHammerGUI();
  GenerateStoreItems();
  GenerateElemntStoreItems();
  UpdateTotalCoinGUI();
  WorldLocks();
  // Asked once: an earlier acceptance hides the consent panel for good.
  show(gDPRPanel, GamePreferences::Store().GetInt("GDPR", 0) != 1);
  // The listeners hold a reference to the controller instead of a bare pointer and test it before
  // use, because a toggle could still report a change after the controller is gone.
  eng::Ref<UIController> self = ref<UIController>();
  // Both boxes share one handler, and an unset box is skipped. The new value passed in is ignored
  // because the accept button depends on the two boxes together, not on the one that changed.
  for (auto* box : {&_gdprToggle1, &_gdprToggle2})
    if (*box) (*box)->addListener([self](bool) {
        if (self) self->dimAccept();
      });
  // Listeners react to changes only, so the button's first appearance has to be set by a direct
  // call.
  dimAccept();
}
