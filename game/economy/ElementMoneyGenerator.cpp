/*
 * StartGenerating sets up a repeating call to MoneyRepeater, which shows a label and adds the
 * coins to the running level's total through UIController. _myskin supplies both amount and
 * interval, so it must be bound before payments can begin.
 */
#include "game/economy/ElementMoneyGenerator.h"

#include "engine/core/Engine.h"
#include "engine/core/TweenTargets.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/UIController.h"

void ElementMoneyGenerator::methods(eng::Methods& m) {
  m("StartGenerating", &ElementMoneyGenerator::StartGenerating);
  m("StopGenerating", &ElementMoneyGenerator::StopGenerating);
  m("MoneyRepeater", &ElementMoneyGenerator::MoneyRepeater);
}

void ElementMoneyGenerator::Start() {
  if (_moneyTextObject) _moneyTextObject->SetActive(false);
}

void ElementMoneyGenerator::StartGenerating() {
  // A second start would otherwise leave two repeats running and pay double.
  CancelInvoke("MoneyRepeater");
  // A missing skin or an interval of zero or less falls back to one second.
  const double every = _myskin && _myskin->generateRepeat > 0 ? _myskin->generateRepeat : 1.0;
  InvokeRepeating("MoneyRepeater", 0, every);
}

void ElementMoneyGenerator::StopGenerating() { CancelInvoke("MoneyRepeater"); }

void ElementMoneyGenerator::MoneyRepeater() {
  GameManager* gm = GameManager::instance.get();
  // The repeat keeps ticking while play is stopped; those ticks pay nothing and aren't made up
  // later.
  if (!gm || !gm->gameRunning || !isGereratingMoney || !_myskin) return;
  const int coins = _myskin->coinValue;
  if (_moneyTextObject) {
    eng::GameObject& copy = scene().Instantiate(*_moneyTextObject, &transform());
    copy.transform.setLocalPosition(_moneyTextObject->transform.localPosition());
    eng::Text* label = copy.GetComponentInChildren<eng::Text>(true);
    if (label) label->SetText("+$" + std::to_string(coins));
    copy.SetActive(true);
    eng::TweenSystem& tw = engine().tweens;
    tw.moveLocalAxis(copy.ref(), eng::Axis::Y, copy.transform.localPosition().y + 3.f, 0.5f);
    if (label) {
      eng::Ref<eng::GameObject> c = copy.ref();
      eng::Scene* s = &scene();
      // The fade ends after 0.25 + 0.5 = 0.75 seconds, later than the 0.5 second rise, so it is
      // the one that removes the copy.
      eng::TweenAlpha(tw, *label, 0.f, 0.5f).delay(0.25f).onComplete([c, s] {
        if (c) s->Destroy(*c);
      });
    }
  }
  if (UIController* ui = UIController::instance.get()) ui->AddInGameCoins(coins);
}
