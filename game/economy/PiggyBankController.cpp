/*
 * Opens a chest once and pays its prize in flying coins worth 2 each. OpenPiggyBank starts the
 * opening, AnimateCoins leads to revealPrize, and CreateCoins launches coins that pass through
 * coinArrived to be banked. owed holds what has been won but not yet added to the saved coins, so
 * OnDisable can settle the rest if the chest is closed early.
 */
#include "game/economy/PiggyBankController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/TweenTargets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/Vibration.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/ui/UIController.h"
#include "game/world/ObjectPooler.h"
#include "game/audio/SoundManager.h"

void PiggyBankController::fields(eng::Fields& f) {
  f("piggyBankTxt", piggyBankTxt);
  f("piggyBankCoinsTxt", piggyBankCoinsTxt);
  f("chestAnimator", chestAnimator);
  f("chestContainer", chestContainer);
  f("coinTemplate", coinTemplate);
}

void PiggyBankController::methods(eng::Methods& m) {
  m("OpenPiggyBank", &PiggyBankController::OpenPiggyBank);
  m("AnimateCoins", &PiggyBankController::AnimateCoins);
}

void PiggyBankController::OpenPiggyBank() {
  if (GamePreferences::GetHammers() <= 0 || isOpened) return;
  isOpened = true;
  UIController* ui = UIController::instance.get();
  if (ui) {
    ui->OpenChecst();
    ui->CheckCountInHammerPanel();
  }
  if (chestAnimator) chestAnimator->SetTrigger("openChest");
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlaySound("ChestOpen");
  if (piggyBankTxt) piggyBankTxt->SetActive(true);
  if (ui && ui->coinAnimatedPositionRef) {
    uireference = ui->coinAnimatedPositionRef;
    if (uireference->transform.childCount() > 0) uiChildreference = uireference->transform.GetChild(0)->gameObject().ref();
  }
}

void PiggyBankController::AnimateCoins() {
  if (!chestContainer) {
    revealPrize();
    return;
  }
  eng::Ref<PiggyBankController> self = ref<PiggyBankController>();
  // The tween may finish after this object is gone, so the callback holds a reference it can test
  // instead of a bare this.
  engine().tweens.scale(chestContainer, glm::vec3(0.f), 0.5f).ease(eng::Ease::InBack).onComplete([self] {
    if (self) self->revealPrize();
  });
}

void PiggyBankController::OnDisable() {
  if (!isOpened) return;
  // The order matters: an unrevealed prize is decided first so that owed is set, then launching
  // stops and coins in flight are withdrawn, and only then is the remainder paid. With a prize of
  // 50 and 10 coins landed, owed is 30 and is added in one sum.
  if (!revealed) revealPrize();
  StopAllCoroutines();
  for (auto& c : flying)
    if (c) {
      engine().tweens.kill(c);
      ObjectPooler::Despawn(scene(), *c);
    }
  flying.clear();
  if (owed > 0) {
    GamePreferences::AddGameCoins(owed);
    owed = 0;
    engine().requestSave();
    if (UIController* ui = UIController::instance.get()) ui->UpdateTotalCoinGUI();
  }
}

void PiggyBankController::revealPrize() {
  if (revealed) return;
  revealed = true;
  GameManager* gm = GameManager::instance.get();
  eng::Random& rng = engine().random;
  // About four chances in ten, and only while no bonus level has been won. A bonus leaves owed at
  // 0 and launches no coins.
  if (rng.Range(0.f, 1.f) > 0.6f && gm && !gm->bonusWon) {
    gm->bonusWon = true;
    if (piggyBankCoinsTxt) piggyBankCoinsTxt->SetText("Bonus\nLevel");
    return;
  }
  UIController* ui = UIController::instance.get();
  const int prize = RoundDown(ui ? rng.Range(ui->minCoinChance, ui->maxCoinChance) : 0);
  if (piggyBankCoinsTxt) piggyBankCoinsTxt->SetText("<sprite=0>\n" + std::to_string(prize));
  // Integer division makes this the sum the coins really carry: a prize of 51 would give 25 coins
  // and 50 owed. It is set before the coroutine starts, so closing at once still pays in full.
  owed = prize / 2 * 2;
  StartCoroutine(CreateCoins(prize / 2), "CreateCoins");
}

eng::Routine PiggyBankController::CreateCoins(int count) {
  for (int i = 0; i < count; ++i) {
    co_await eng::WaitForSeconds(0.01f);
    launchCoin();
  }
}

// UI objects are placed by their anchored position, so the coin's flight runs there; its depth
// of -280 has no meaning on a flat canvas.
void PiggyBankController::launchCoin() {
  // Without a template nothing flies, and the sum stays in owed until OnDisable pays it.
  if (!coinTemplate) return;
  eng::GameObject& coin = ObjectPooler::Spawn(scene(), *coinTemplate, &transform());
  std::erase_if(flying, [](const eng::Ref<eng::GameObject>& c) { return !c; });
  flying.push_back(coin.ref());
  coin.transform.setLocalScale(glm::vec3(0.f));
  auto* rect = coin.GetComponent<eng::RectTransform>();
  if (rect) rect->setAnchoredPosition(glm::vec2(0.f));
  eng::Random& rng = engine().random;
  eng::TweenSystem& tw = engine().tweens;
  const float s = rng.Range(0.9f, 1.0f);
  tw.scale(coin.ref(), glm::vec3(s) * 100.f, 0.1f);
  const glm::vec2 p = rng.insideUnitCircle() * 200.f;
  if (!rect) return;
  eng::Ref<PiggyBankController> self = ref<PiggyBankController>();
  eng::Ref<eng::GameObject> c = coin.ref();
  eng::TweenAnchoredPosition(tw, *rect, p, 0.2f).ease(eng::Ease::OutSine).onComplete([self, c] {
    if (self && c) self->coinArrived(*c);
  });
}

void PiggyBankController::coinArrived(eng::GameObject& coin) {
  eng::TweenSystem& tw = engine().tweens;
  auto* rect = coin.GetComponent<eng::RectTransform>();
  if (uireference && rect) {
    // Onto the counter, staying where it is on screen.
    const glm::vec2 from = rect->canvasRect().center();
    const glm::vec3 scale = coin.transform.localScale();
    // The new parent changes what the coin's scale and position are measured from, so both are set
    // again. A coin at (300, 200) with the counter's centre at (100, 500) starts from (200, -300)
    // and then flies to zero, the counter itself.
    coin.transform.SetParent(&uireference->transform, false);
    coin.transform.setLocalScale(scale);
    glm::vec2 anchor = from;
    if (auto* target = uireference->GetComponent<eng::RectTransform>()) anchor = target->canvasRect().center();
    rect->setAnchoredPosition(from - anchor);
  }
  eng::Ref<PiggyBankController> self = ref<PiggyBankController>();
  eng::Ref<eng::GameObject> c = coin.ref();
  auto banked = [self, c] {
    if (!self) return;
    eng::Engine& e = self->engine();
    if (self->uiChildreference) {
      // Coins can land closer together than the 0.1 second punch lasts; finishing the old one
      // first keeps the icon from growing out of its normal size.
      e.tweens.complete(self->uiChildreference);
      e.tweens.punchScale(self->uiChildreference, glm::vec3(0.4f), 0.1f, 10, 1.f);
    }
    PlayHaptic(e, eng::HapticKind::MediumImpact);
    if (SoundManager* sm = SoundManager::instance.get()) sm->PlaySound("CoinLand");
    GamePreferences::AddGameCoins(2);
    // Must go together with the AddGameCoins call above, or OnDisable would pay this coin a second
    // time.
    self->owed -= 2;
    e.requestSave();
    if (UIController* ui = UIController::instance.get()) ui->UpdateTotalCoinGUI();
    // Banked: no longer this chest's to give back (the pool may lend it to another).
    std::erase_if(self->flying, [&c](const eng::Ref<eng::GameObject>& f) { return f.get() == c.get(); });
    if (c) ObjectPooler::Despawn(self->scene(), *c);
  };
  if (rect)
    eng::TweenAnchoredPosition(tw, *rect, glm::vec2(0.f), 0.5f).ease(eng::Ease::InSine).onComplete(banked);
  else
    banked();
}
