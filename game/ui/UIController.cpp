#include "game/ui/UIController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/analytics/Analytics.h"
#include "engine/core/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVariables.h"
#include "game/core/LevelProgression.h"
#include "game/economy/StoreCharItem.h"
#include "game/world/CinematicCamera.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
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
  f("feverText", feverText);
  f("feverImageFill", feverImageFill);
  f("feverRect", feverRect);
  f("feverRectOn", feverRectOn);
  f("rectPoisitionTo", rectPoisitionTo);
  f("rectPositionDefault", rectPositionDefault);
  f("perfectCanvasObjects", perfectCanvasObjects);
  f.check(perfectCanvasObjects.empty() || perfectCanvasObjects.size() >= 3, "perfectCanvasObjects",
          "one praise object per fever step: at least three");
  f("worldLocks", worldLocks);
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
  m("ContinuGame", &UIController::ContinuGame);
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

void UIController::hidePraise() {
  for (auto& o : perfectCanvasObjects) show(o, false);
}

void UIController::punch(eng::GameObject& o) {
  eng::Ref<eng::GameObject> r = o.ref();
  engine().tweens.punchScale(r, glm::vec3(0.1f), 0.25f, 10, 1.f).onComplete([r] {
    if (r) r->transform.localScale = glm::vec3(1.f);
  });
}

void UIController::fillFever(float to) {
  if (feverImageFill) eng::TweenFillAmount(engine().tweens, *feverImageFill, to, 0.25f).ease(eng::Ease::OutBack);
}

void UIController::StartFever(int number) {
  hidePraise();
  eng::TweenSystem& tw = engine().tweens;
  if (number == 1) {
    if (feverRect) {
      UIController* self = this;
      eng::TweenAnchoredPositionX(tw, *feverRect, rectPoisitionTo, 0.5f)
          .unscaled()
          .ease(eng::Ease::OutBack)
          .onComplete([self] { self->fillFever(1.f / 3.f); });
    }
    if (feverText) feverText->SetText("X1");
  } else if (number == 2) {
    if (feverText) feverText->SetText("X2");
    if (feverRect) punch(feverRect->gameObject());
    fillFever(2.f / 3.f);
  } else if (number == 3) {
    if (feverText) {
      feverText->SetText("X3");
      punch(feverText->gameObject());
    }
    if (feverImageFill) {
      UIController* self = this;
      eng::TweenFillAmount(tw, *feverImageFill, 1.f, 0.25f).ease(eng::Ease::OutBack).onComplete([self] {
        self->OpenFeverRect();
      });
    }
  }
  if (number >= 1 && number <= static_cast<int>(perfectCanvasObjects.size()))
    show(perfectCanvasObjects[static_cast<size_t>(number - 1)], true);
}

void UIController::OpenFeverRect() {
  eng::TweenSystem& tw = engine().tweens;
  if (feverRect) eng::TweenAnchoredPositionX(tw, *feverRect, rectPositionDefault, 0.5f).unscaled().ease(eng::Ease::InBack);
  fillFever(0.f);
  if (feverRectOn) eng::TweenAnchoredPositionX(tw, *feverRectOn, rectPoisitionTo, 0.5f).unscaled().ease(eng::Ease::OutBack);
  InvokeRepeating("InvokeFeverVibrate", 0.2, 0.27);
}

void UIController::InvokeFeverVibrate() {
  if (!feverRectOn) return;
  eng::TweenSystem& tw = engine().tweens;
  // Its slides are keyed by its rectangle, its wobble by its object: finish both.
  tw.complete(eng::TweenTarget(feverRectOn));
  tw.complete(eng::TweenTarget(feverRectOn->gameObject().ref()));
  punch(feverRectOn->gameObject());
}

void UIController::CloseFeverRect() {
  if (feverRectOn) {
    eng::TweenSystem& tw = engine().tweens;
    tw.complete(eng::TweenTarget(feverRectOn));
    tw.complete(eng::TweenTarget(feverRectOn->gameObject().ref()));
    feverRectOn->transform().localScale = glm::vec3(1.f);
    eng::TweenAnchoredPositionX(tw, *feverRectOn, rectPoisitionTo, 0.01f);
    eng::TweenAnchoredPositionX(tw, *feverRectOn, rectPositionDefault, 0.5f)
        .delay(0.01f)
        .unscaled()
        .ease(eng::Ease::InBack);
  }
  CancelInvoke("InvokeFeverVibrate");
}

void UIController::EndFever() {
  if (feverRect)
    eng::TweenAnchoredPositionX(engine().tweens, *feverRect, rectPositionDefault, 0.5f).unscaled().ease(eng::Ease::InBack);
  fillFever(0.f);
}

void UIController::CalculateEndGameCoins() {
  GamePreferences::AddGameCoins(inGameCointInt);
  hidePraise();
  show(unlockedPanel, false);
  if (GameManager* gm = GameManager::instance.get(); gm && gm->keyCaptured) GamePreferences::AddHammers(1);
  if (GamePreferences::GetHammers() == 3) {
    UpdateInGameHammerGUI();
    OpenHammerPanel();
  } else {
    CheckTravel();
    show(winGamePanel, true);
  }
  const int level = GamePreferences::Store().GetInt("level", 0);
  const float now = static_cast<float>(engine().time.timeSinceLevelLoad);
  if (Analytics* a = Analytics::instance.get()) a->LogLevelCompleteEvent(level, "win", now - timeStarted, levelProgress);
  show(inGamePnael, false);
  if (level >= 5 && GamePreferences::Store().GetInt("isreviewed", 0) != 1) GamePreferences::Store().SetInt("isreviewed", 1);
  timeStarted = now;
  inGameCointInt = 0;
  UpdateTotalCoinGUI();
}

void UIController::OpenHammerPanel() {
  chestCount = 9;
  if (chestHolder) {
    eng::Transform& holder = chestHolder->transform;
    for (int i = 0; i < holder.childCount(); ++i) scene().Destroy(holder.GetChild(i)->gameObject());
    if (piggyBank)
      for (int i = 0; i < 9; ++i) {
        eng::GameObject& chest = scene().Instantiate(*piggyBank, &holder);
        chest.name = "Chest" + std::to_string(i);  // distinct, so that a replay can press each
        chest.SetActive(true);
        if (auto* rt = chest.GetComponent<eng::RectTransform>())
          rt->anchoredPosition = {chestSpacing.x * static_cast<float>(i % 3 - 1), -chestSpacing.y * static_cast<float>(i / 3 - 1)};
      }
  }
  inGameHammers = 0;
  show(restartButtonHammerPanel, false);
  show(addHammersHammerPanel, false);
  show(hammerPanel, true);
  show(inGamePnael, false);
  show(endGamePanel, false);
}

void UIController::OpenChecst() {
  --chestCount;
  GamePreferences::SubtractHammers(1);
}

void UIController::CheckCountInHammerPanel() {
  if (GamePreferences::GetHammers() != 0) {
    show(restartButtonHammerPanel, false);
    show(addHammersHammerPanel, false);
  } else {
    show(restartButtonHammerPanel, true);
    show(addHammersHammerPanel, true);
    if (addHammersHammerPanel) {
      if (auto* b = addHammersHammerPanel->GetComponent<eng::Button>()) b->interactable = true;
      setOpacity(*addHammersHammerPanel, 1.f);
    }
  }
  UpdateInGameHammerGUI();
}

void UIController::LooseGame() {
  show(endGamePanel, true);
  hidePraise();
  if (continuGameAdWatch) continuGameAdWatch->setFillAmount(0);
  if (continuGameBtn) {
    // The continue of a lost level is offered against an advertisement, which this game has
    // not: it stays dimmed.
    continuGameBtn->interactable = false;
    setOpacity(continuGameBtn->gameObject(), 0.4f);
  }
  const float now = static_cast<float>(engine().time.timeSinceLevelLoad);
  if (Analytics* a = Analytics::instance.get())
    a->LogLevelCompleteEvent(GamePreferences::Store().GetInt("level", 0), "lose", now - timeStarted, levelProgress);
  ShowSkipBtn();
}

void UIController::setOpacity(eng::GameObject& o, float a) {
  // The button's text is its first child and its picture its second.
  for (int i = 0; i < std::min(2, o.transform.childCount()); ++i)
    for (const auto& c : o.transform.GetChild(i)->gameObject().components())
      if (auto* g = dynamic_cast<eng::Graphic*>(c.get())) g->setAlpha(a);
}

void UIController::ContinuGame() {
  if (addKeysContinue) {
    GamePreferences::AddHammers(3);
    CheckCountInHammerPanel();
    addKeysContinue = false;
    return;
  }
  if (GameManager* gm = GameManager::instance.get()) gm->ContinueGame();
  show(endGamePanel, false);
}

void UIController::RestartScene() {
  if (GlobalVariables* g = GlobalVariables::instance.get()) g->fromRestart = true;
  eng::KeyValueStore& st = GamePreferences::Store();
  WorldGenerator* w = WorldGenerator::instance.get();
  st.SetInt("SceneType", w && w->currentSceneType ? w->currentSceneType->currentSceneID : 0);
  st.SetInt("isZipLine", w && w->usingZipLine ? 1 : 0);
  st.SetInt("isLog", w && w->usingLog ? 1 : 0);
  st.SetInt("isFish", w && w->usingFish ? 1 : 0);
  st.SetInt("isTunnel", w && w->usingTunnel ? 1 : 0);
  st.SetInt("isEmptying", w && w->isEmptying ? 1 : 0);
  scene().LoadScene("MainGame");
}

void UIController::GoToNextLevel() {
  show(hammerPanel, false);
  if (CinematicCamera* cam = CinematicCamera::instance.get()) cam->GoNextLevel();
  CloseSkinPanel();
  GenerateStoreItems();
  show(winGamePanel, false);
  ShowStorePanel();
  show(inGamePnael, true);
  UpdateInGameCoinGUI();
  if (Analytics* a = Analytics::instance.get()) a->LogLevelStartedEvent(GamePreferences::Store().GetInt("level", 0));
}

void UIController::HideSkipBtn() { show(restartGameBtnContinue, false); }
void UIController::ShowSkipBtn() { show(restartGameBtnContinue, true); }

void UIController::AddHammerCount(int hammersCount) {
  inGameHammers += hammersCount;
  UpdateInGameHammerGUI();
}

void UIController::UpdateHammerGUI() {
  if (hammerCountText) hammerCountText->SetText(std::to_string(GamePreferences::GetHammers()));
}

void UIController::UpdateInGameHammerGUI() {
  auto firstChild = [](const eng::Ref<eng::GameObject>& slot) -> eng::GameObject* {
    return slot && slot->transform.childCount() > 0 ? &slot->transform.GetChild(0)->gameObject() : nullptr;
  };
  for (auto* row : {&inGamePanelKeys, &winGameKeys, &keyPanelKeys})
    for (auto& slot : *row)
      if (eng::GameObject* k = firstChild(slot)) k->SetActive(false);
  for (int i = 0; i < inGameHammers; ++i) {
    for (auto* row : {&inGamePanelKeys, &winGameKeys})
      if (i < static_cast<int>(row->size()))
        if (eng::GameObject* k = firstChild((*row)[static_cast<size_t>(i)])) k->SetActive(true);
  }
  for (int i = 0; i < GamePreferences::GetHammers() && i < static_cast<int>(keyPanelKeys.size()); ++i)
    if (eng::GameObject* k = firstChild(keyPanelKeys[static_cast<size_t>(i)])) k->SetActive(true);
}

void UIController::WorldLocks() {
  const int world = GamePreferences::GetCurrentWorld();
  for (int k = 0; k < static_cast<int>(worldLocks.size()) && k < world; ++k) show(worldLocks[static_cast<size_t>(k)], false);
}

void UIController::CheckTravel() {
  WorldLocks();
  const int levelWorld = GamePreferences::GetLevelWorld();
  const int world = GamePreferences::GetCurrentWorld();
  if (worldProgressFill) worldProgressFill->setFillAmount(static_cast<float>(levelWorld) / 18.f);
  if (travelCost) travelCost->SetText("$" + std::to_string(GamePreferences::GetGameCoins()));
  if (levelWorld < 18 || world > 1) {
    show(continueGame, true);
    show(travelGame, false);
    return;
  }
  if (_boat) _boat->anchoredPosition.y = -20.f;
  if (_travelBtn) _travelBtn->interactable = true;
  show(world1to2, world == 0);
  show(world2to3, world == 1);
  show(continueGame, false);
  show(travelGame, true);
}

void UIController::Travel() {
  if (_travelBtn) _travelBtn->interactable = false;
  UIController* self = this;
  if (_boat) {
    eng::TweenAnchoredPositionY(engine().tweens, *_boat, -220.f, 1.f).onComplete([self] { self->GoToNextLevel(); });
  } else {
    GoToNextLevel();
  }
  GamePreferences::AddCurrentWorld();
  GamePreferences::SubtractGameCoins(GamePreferences::GetGameCoins());
}

void UIController::HideStorePanel() { show(_storePanel, false); }
void UIController::ShowStorePanel() { show(_storePanel, true); }
void UIController::SkinPanelOpen() { show(skinsPanel, true); }
void UIController::SkinPanelClose() { show(skinsPanel, false); }

void UIController::setTabColor(const eng::Ref<eng::Button>& b, const eng::Color& c) {
  if (b && b->targetGraphic) b->targetGraphic->color = c;
}

bool UIController::charactersTabActive() const {
  return _skinsBtn && _skinsBtn->targetGraphic && _skinsBtn->targetGraphic->color == _activeColor;
}

void UIController::showDrawerIcon(bool open) {
  if (!_skinsCloseBtn) return;
  eng::Transform& t = _skinsCloseBtn->transform;
  if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(open);
  if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(!open);
}

void UIController::InitiateSkins() {
  setTabColor(_skinsBtn, _activeColor);
  toggleSkinsBool = false;
  if (_skinsMenu) _skinsMenu->sizeDelta = {0.f, 300.f};
  showDrawerIcon(false);
  show(_scrollSkins, false);
  show(_skrollElements, false);
}

void UIController::buildList(int firstIndex, const std::vector<eng::Ref<Skins>>& skins,
                             const eng::Ref<eng::GameObject>& tmpl, const eng::Ref<eng::GameObject>& holder,
                             std::vector<eng::Ref<StoreCharItem>>& items) {
  if (!holder) return;
  for (eng::Transform* c : holder->transform.children()) scene().Destroy(c->gameObject());
  items.clear();
  if (!tmpl) return;
  const int world = GamePreferences::GetCurrentWorld();
  for (size_t i = static_cast<size_t>(firstIndex); i < skins.size(); ++i) {
    if (!skins[i] || skins[i]->world != world) continue;
    eng::GameObject& o = scene().Instantiate(*tmpl, &holder->transform);
    if (auto* rt = o.GetComponent<eng::RectTransform>())
      rt->anchoredPosition.y = -storeItemSpacing * static_cast<float>(items.size());
    StoreCharItem* item = o.GetComponent<StoreCharItem>();
    if (!item) continue;
    item->_skin = skins[i];
    item->UpdateItem();
    items.push_back(item->ref<StoreCharItem>());
  }
}

void UIController::GenerateStoreItems() {
  if (LevelProgression* lp = LevelProgression::instance.get())
    buildList(2, lp->characterSkins, _storeItemTemplate, _storeCharHolder, _storeCharItems);
}

void UIController::GenerateElemntStoreItems() {
  if (LevelProgression* lp = LevelProgression::instance.get())
    buildList(0, lp->elementSkins, _storeItemElementTemplate, _storeElementHolder, _storeElementItems);
}

void UIController::slideDrawer(float height) {
  if (!_skinsMenu) return;
  eng::TweenSystem& tw = engine().tweens;
  tw.kill(eng::TweenTarget(_skinsMenu));
  UIController* self = this;
  auto h = eng::TweenSizeDelta(tw, *_skinsMenu, {0.f, height}, 0.25f);
  if (height > 300.f) h.onComplete([self] {
    const bool chars = self->charactersTabActive();
    self->show(self->_scrollSkins, chars);
    self->show(self->_skrollElements, !chars);
  });
}

void UIController::ToggleSkinsSlide() {
  if (_skinsMenu) engine().tweens.kill(eng::TweenTarget(_skinsMenu));
  if (toggleSkinsBool) {
    toggleSkinsBool = false;
    show(_scrollSkins, false);
    show(_skrollElements, false);
    slideDrawer(300.f);
    showDrawerIcon(false);
  } else {
    toggleSkinsBool = true;
    GenerateStoreItems();
    GenerateElemntStoreItems();
    slideDrawer(800.f);
    showDrawerIcon(true);
  }
}

void UIController::OpenSkinsPanel() {
  setTabColor(_skinsBtn, _activeColor);
  setTabColor(_elementsBtn, eng::Color(1.f));
  GenerateStoreItems();
  if (toggleSkinsBool) {
    show(_scrollSkins, true);
    show(_skrollElements, false);
  } else {
    ToggleSkinsSlide();
  }
}

void UIController::OpeneElementsPanel() {
  setTabColor(_elementsBtn, _activeColor);
  setTabColor(_skinsBtn, eng::Color(1.f));
  GenerateElemntStoreItems();
  if (toggleSkinsBool) {
    show(_skrollElements, true);
    show(_scrollSkins, false);
  } else {
    ToggleSkinsSlide();
  }
}

void UIController::CloseSkinPanel() {
  if (_skinsMenu) engine().tweens.kill(eng::TweenTarget(_skinsMenu));
  toggleSkinsBool = false;
  show(_scrollSkins, false);
  show(_skrollElements, false);
  slideDrawer(300.f);
  showDrawerIcon(false);
}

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
