/*
 * ActiveStart matches skins to this scene's elements and shows the active ones, and
 * ActivateElement shows one by name. Both go through show, which fills the activeGenerators list
 * that StartAllGenerators and StopAllGenerators walk, so elements have to be shown before they can
 * be started.
 */
#include "game/economy/ElementsUnlocks.h"

#include "game/core/GamePreferences.h"
#include "game/core/LevelProgression.h"

void ElementsUnlocks::fields(eng::Fields& f) {
  f("_elemntItem", _elemntItem);
  for (const ElementItem& e : _elemntItem)
    f.check(!e.elementObj || e.elementObj->GetComponent<ElementMoneyGenerator>(), "_elemntItem",
            "every element object carries an ElementMoneyGenerator");
}

void ElementsUnlocks::methods(eng::Methods& m) {
  m("ActiveStart", &ElementsUnlocks::ActiveStart);
  m("ActivateElement", &ElementsUnlocks::ActivateElement);
  m("StartAllGenerators", &ElementsUnlocks::StartAllGenerators);
  m("StopAllGenerators", &ElementsUnlocks::StopAllGenerators);
}

void ElementsUnlocks::show(ElementItem& item) {
  item.elementObj->SetActive(true);
  if (item.elementShadow) item.elementShadow->SetActive(false);
  // Listing a generator doesn't start it: an element shown after StartAllGenerators needs another
  // start call.
  if (auto* g = item.elementObj->GetComponent<ElementMoneyGenerator>())
    activeGenerators.push_back(g->ref<ElementMoneyGenerator>());
}

void ElementsUnlocks::ActiveStart() {
  ++activeStartsForTest;
  LevelProgression* lp = LevelProgression::instance.get();
  if (!lp) return;
  const int world = GamePreferences::GetCurrentWorld();
  for (auto& skin : lp->elementSkins) {
    if (!skin) continue;
    for (ElementItem& item : _elemntItem) {
      if (!item.elementObj || skin->skinName != item.elementName || skin->world != world) continue;
      // The skin is bound even when it isn't active yet, so that a later ActivateElement shows an
      // element whose generator already knows its value and interval.
      if (auto* g = item.elementObj->GetComponent<ElementMoneyGenerator>()) g->_myskin = skin;
      if (skin->skinStatus == SkinSatus::active) show(item);
    }
  }
}

void ElementsUnlocks::ActivateElement(const std::string& elementName) {
  for (ElementItem& item : _elemntItem)
    if (item.elementObj && item.elementName == elementName) show(item);
}

void ElementsUnlocks::StartAllGenerators() {
  ++startsForTest;
  for (auto& g : activeGenerators)
    if (g) {
      // Set before starting, because MoneyRepeater pays nothing while the flag is false and its
      // first call has no delay.
      g->isGereratingMoney = true;
      g->StartGenerating();
    }
}

void ElementsUnlocks::StopAllGenerators() {
  ++stopsForTest;
  for (auto& g : activeGenerators)
    if (g) {
      g->isGereratingMoney = false;
      g->StopGenerating();
    }
}
