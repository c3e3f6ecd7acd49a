#pragma once
// One element of a world scene: while a level is played it pays its coin value at its interval,
// each payment rising from it as a floating "+$" label.
#include "engine/scene/GameObject.h"
#include "game/core/Skins.h"

class ElementMoneyGenerator : public eng::Behaviour<ElementMoneyGenerator> {
 public:
  static constexpr const char* TypeName = "ElementMoneyGenerator";

  eng::Ref<Skins> _myskin;
  eng::Ref<eng::GameObject> _moneyTextObject;
  bool isGereratingMoney = false;

  void Start() override;
  void OnDestroy() override { CancelInvoke("MoneyRepeater"); }
  void fields(eng::Fields& f) override { f("_moneyTextObject", _moneyTextObject); }
  void methods(eng::Methods& m) override;

  void StartGenerating();
  void StopGenerating();
  void MoneyRepeater();
};
