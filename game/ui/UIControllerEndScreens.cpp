// The end of a level: the win screen, the chest panel and its keys, the lose screen, continue,
// restart and moving on.
#include "game/ui/UIController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analytics/Analytics.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/core/GlobalVariables.h"
#include "game/util/AbbrevationUtility.h"
#include "game/world/CinematicCamera.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"

void UIController::CalculateEndGameCoins() {
  GamePreferences::AddGameCoins(inGameCointInt);
  HideHand();
  HideStorePanel();  // the end screens' buttons stand where the strip is; the next level shows it
  hidePraise();
  show(unlockedPanel, false);
  if (GameManager* gm = GameManager::instance.get(); gm && gm->keyCaptured) GamePreferences::AddHammers(1);
  if (GamePreferences::GetHammers() == 3) {
    UpdateInGameHammerGUI();
    OpenHammerPanel();
  } else {
    CheckTravel();
    show(winGamePanel, true);
    countUpWinCoins(inGameCointInt);
    celebrateWin(inGameCointInt);
  }
  const int level = GamePreferences::GetLevel();
  const float now = static_cast<float>(engine().time.timeSinceLevelLoad);
  if (Analytics* a = Analytics::instance.get()) a->LogLevelCompleteEvent(level, "win", now - timeStarted, levelProgress);
  show(inGamePnael, false);
  if (level >= 5 && GamePreferences::Store().GetInt("isreviewed", 0) != 1) GamePreferences::Store().SetInt("isreviewed", 1);
  timeStarted = now;
  inGameCointInt = 0;
  UpdateTotalCoinGUI();
}

void UIController::countUpWinCoins(int coins) {
  if (!winCoinsText) return;
  eng::Ref<eng::Text> label = winCoinsText;
  // The label is written only when the shown number changes, not every frame of the count.
  auto write = [label, shown = -1](float v) mutable {
    const int n = static_cast<int>(v + 0.5f);
    if (!label || n == shown) return;
    shown = n;
    label->SetText("+" + std::to_string(n) + " <sprite=0>");
  };
  write(0.f);
  eng::TweenSystem& tw = engine().tweens;
  tw.kill(eng::TweenTarget(label));
  // Real time: the win screen counts at the same pace whatever the time scale.
  tw.value(eng::TweenTarget(label), [] { return 0.f; }, write, static_cast<float>(coins), 1.f)
      .unscaled()
      .ease(eng::Ease::OutQuad)
      .delay(0.1f)
      .onComplete([&tw, label] {
        if (label) PopScale(tw, label->gameObject());
      });
}

void UIController::celebrateWin(int coins) {
  eng::TweenSystem& tw = engine().tweens;
  // Real time throughout, like the count-up, which ends at 1.1 s.
  float at = 0.15f;
  for (auto& star : winStars) {
    if (!star) continue;
    tw.kill(eng::TweenTarget(star));
    star->transform.setLocalScale(glm::vec3(0.f));
    tw.scale(star, glm::vec3(1.f), 0.35f).delay(at).unscaled().ease(eng::Ease::OutBack);
    at += 0.25f;
  }
  const int total = GamePreferences::GetGameCoins();  // already banked
  const int before = std::max(0, total - coins);
  eng::Ref<eng::Text> balance = winBalanceText;
  auto write = [balance, shown = -1](float v) mutable {
    const int n = static_cast<int>(v + 0.5f);
    if (!balance || n == shown) return;
    shown = n;
    balance->SetText(AbbrevationUtility::AbbreviateNumber(static_cast<float>(n)));
  };
  write(static_cast<float>(before));
  if (coins <= 0 || !winGamePanel) return;
  // A few coins fly from the level's count into the balance, which counts up as they land.
  const glm::vec2 screen = engine().ui.screenSize();
  const int flying = std::clamp(coins / 5, 1, 8);
  const float start = 1.15f, gap = 0.07f, flight = 0.45f;
  const eng::RectTransform* count = winCoinsText ? winCoinsText->gameObject().GetComponent<eng::RectTransform>() : nullptr;
  if (winCoinTemplate && count && winBalanceIcon) {
    const glm::vec2 from = ScreenPointOf(*count, screen);
    const glm::vec2 to = ScreenPointOf(*winBalanceIcon, screen);
    for (int k = 0; k < flying; ++k) {
      eng::GameObject& c = scene().Instantiate(*winCoinTemplate, &winGamePanel->transform);
      c.SetActive(true);
      auto* rt = c.GetComponent<eng::RectTransform>();
      if (!rt) continue;
      rt->setAnchorMin(glm::vec2(0.f));
      rt->setAnchorMax(glm::vec2(0.f));
      // Spread a little about the count, so they read as several coins.
      rt->setAnchoredPosition(from + glm::vec2(static_cast<float>(k % 3 - 1) * 26.f, static_cast<float>(k % 2) * 14.f));
      c.transform.setLocalScale(glm::vec3(0.f));
      eng::Ref<eng::GameObject> r = c.ref();
      tw.scale(r, glm::vec3(1.f), 0.15f).delay(start + gap * static_cast<float>(k) - 0.15f).unscaled();
      eng::Ref<UIController> self = ref<UIController>();
      eng::TweenAnchoredPosition(tw, *rt, to, flight)
          .delay(start + gap * static_cast<float>(k))
          .unscaled()
          .ease(eng::Ease::InQuad)
          .onComplete([r, self] {
            if (r) r->scene().Destroy(*r);
            if (self && self->winBalanceIcon) PopScale(self->engine().tweens, self->winBalanceIcon->gameObject());
          });
    }
  }
  if (balance)
    tw.value(eng::TweenTarget(balance), [before] { return static_cast<float>(before); }, write, static_cast<float>(total),
             flight + gap * static_cast<float>(flying))
        .delay(start + 0.2f)
        .unscaled();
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
          rt->setAnchoredPosition({chestSpacing.x * static_cast<float>(i % 3 - 1), -chestSpacing.y * static_cast<float>(i / 3 - 1)});
      }
  }
  inGameHammers = 0;
  show(restartButtonHammerPanel, false);
  show(addHammersHammerPanel, false);
  UpdateHammerGUI();
  UpdateInGameHammerGUI();
  show(hammerPanel, true);
  show(inGamePnael, false);
  show(endGamePanel, false);
}

void UIController::OpenChecst() {
  --chestCount;
  GamePreferences::SubtractHammers(1);
  engine().requestSave();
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
  refreshPriceButtons();
  UpdateHammerGUI();
  UpdateInGameHammerGUI();
}

void UIController::LooseGame() {
  show(endGamePanel, true);
  HideHand();
  HideStorePanel();
  hidePraise();
  if (continuGameAdWatch) continuGameAdWatch->setFillAmount(0);
  if (continuGameBtn) {
    continuGameBtn->interactable = false;
    setOpacity(continuGameBtn->gameObject(), 0.4f);
  }
  const float now = static_cast<float>(engine().time.timeSinceLevelLoad);
  if (Analytics* a = Analytics::instance.get())
    a->LogLevelCompleteEvent(GamePreferences::GetLevel(), "lose", now - timeStarted, levelProgress);
  ShowSkipBtn();
  // The continue is offered once a level, for coins, while its fill runs down.
  const int price = ContinuePrice();
  if (continuePriceText) continuePriceText->SetText(std::to_string(price));
  continueOffered_ = !continueUsed_ && GamePreferences::GetGameCoins() >= price;
  refreshPriceButtons();
  if (!continueOffered_ || !continuGameAdWatch) return;
  continuGameAdWatch->setFillAmount(1);
  eng::TweenSystem& tw = engine().tweens;
  tw.kill(eng::TweenTarget(continuGameAdWatch));
  eng::Ref<UIController> self = ref<UIController>();
  // Real time: the lose screen may come up in slow or fast motion.
  eng::TweenFillAmount(tw, *continuGameAdWatch, 0.f, continueSeconds).ease(eng::Ease::Linear).unscaled().onComplete([self] {
    if (self) self->endContinueOffer();
  });
}

int UIController::ContinuePrice() const {
  if (continuePrices.empty()) return 0;
  const size_t w = static_cast<size_t>(std::max(0, GamePreferences::GetCurrentWorld()));
  return continuePrices[std::min(w, continuePrices.size() - 1)];
}

int UIController::AddKeysPrice() const {
  if (addKeysPrices.empty()) return 0;
  const size_t w = static_cast<size_t>(std::max(0, GamePreferences::GetCurrentWorld()));
  return addKeysPrices[std::min(w, addKeysPrices.size() - 1)];
}

void UIController::endContinueOffer() {
  continueOffered_ = false;
  if (continuGameAdWatch) {
    engine().tweens.kill(eng::TweenTarget(continuGameAdWatch));
    continuGameAdWatch->setFillAmount(0);
  }
  refreshPriceButtons();
}

// A priced button's caption and coin (its first two children), its price and its face, at full
// opacity or dimmed.
void UIController::dim(eng::GameObject& button, const eng::Ref<eng::Text>& price, bool on) {
  const float a = on ? 1.f : 0.4f;
  setOpacity(button, a);
  if (price) price->setAlpha(a);
  if (auto* face = button.GetComponent<eng::Image>()) face->setAlpha(on ? 1.f : 0.6f);
}

// The priced buttons take presses only while the player can pay; dimmed otherwise. Run again
// whenever the balance changes under them (chest prizes land while the panel is open).
void UIController::refreshPriceButtons() {
  if (continuGameBtn) {
    const bool on = continueOffered_ && GamePreferences::GetGameCoins() >= ContinuePrice();
    continuGameBtn->interactable = on;
    dim(continuGameBtn->gameObject(), continuePriceText, on);
  }
  if (addHammersHammerPanel && addHammersHammerPanel->activeSelf()) {
    const int price = AddKeysPrice();
    const bool on = GamePreferences::GetHammers() == 0 && GamePreferences::GetGameCoins() >= price;
    if (addKeysPriceText) {
      addKeysPriceText->SetText(std::to_string(price));
    }
    if (auto* b = addHammersHammerPanel->GetComponent<eng::Button>()) b->interactable = on;
    dim(*addHammersHammerPanel, addKeysPriceText, on);
  }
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
  // Refused unless offered now and paid for: a second continue of the level, a press after the
  // countdown, or a balance that no longer covers the price does nothing.
  const int price = ContinuePrice();
  if (!continueOffered_ || GamePreferences::GetGameCoins() < price) return;
  GamePreferences::SubtractGameCoins(price);
  continueUsed_ = true;
  endContinueOffer();
  UpdateTotalCoinGUI();
  if (GameManager* gm = GameManager::instance.get()) gm->ContinueGame();
  show(endGamePanel, false);
}

void UIController::AddKeysForCoins() {
  const int price = AddKeysPrice();
  if (GamePreferences::GetHammers() != 0 || GamePreferences::GetGameCoins() < price) return;
  GamePreferences::SubtractGameCoins(price);
  UpdateTotalCoinGUI();
  addKeysContinue = true;
  ContinuGame();
  // Fewer closed chests than keys: a fresh set of nine.
  if (chestCount < 3) OpenHammerPanel();
}

void UIController::ShowUnlocked(const Skins& skin) {
  if (!unlockedPanel) return;
  if (unlockedImage && !skin.skinImage.empty()) unlockedImage->sprite = skin.skinImage[0];
  if (unlockedName) unlockedName->SetText(skin.shownName());
  show(unlockedPanel, true);
  eng::TweenSystem& tw = engine().tweens;
  PopScale(tw, *unlockedPanel);
  // It closes itself after a while of real time, whatever the game's time scale.
  tw.kill(eng::TweenTarget(unlockedName));
  eng::Ref<UIController> self = ref<UIController>();
  if (unlockedName)
    tw.value(eng::TweenTarget(unlockedName), [] { return 0.f; }, [](float) {}, 1.f, unlockedSeconds)
        .unscaled()
        .onComplete([self] {
          if (self) self->show(self->unlockedPanel, false);
        });
}

void UIController::CloseUnlockedPanel() {
  if (unlockedName) engine().tweens.kill(eng::TweenTarget(unlockedName));
  show(unlockedPanel, false);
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
  continueUsed_ = false;  // a new level: its continue is offered again
  show(hammerPanel, false);
  if (CinematicCamera* cam = CinematicCamera::instance.get()) cam->GoNextLevel();
  CloseSkinPanel();
  GenerateStoreItems();
  show(winGamePanel, false);
  ShowStorePanel();
  show(inGamePnael, true);
  UpdateInGameCoinGUI();
  if (Analytics* a = Analytics::instance.get()) a->LogLevelStartedEvent(GamePreferences::GetLevel());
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
