#pragma once
// The element money generators of one world scene: binds the element skins, shows the bought
// elements in place of their placeholders, and starts and stops their payments.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/economy/ElementMoneyGenerator.h"

struct ElementItem {
  eng::Ref<eng::GameObject> elementObj;
  eng::Ref<eng::GameObject> elementShadow;
  std::string elementName;

  void fields(eng::Fields& f) {
    f("elementObj", elementObj, {.required = true});
    f("elementShadow", elementShadow);
    f("elementName", elementName, {.required = true});
  }
};

class ElementsUnlocks : public eng::Behaviour<ElementsUnlocks> {
 public:
  static constexpr const char* TypeName = "ElementsUnlocks";

  std::vector<ElementItem> _elemntItem;
  std::vector<eng::Ref<ElementMoneyGenerator>> activeGenerators;

  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void ActiveStart();
  void ActivateElement(const std::string& elementName);
  void StartAllGenerators();
  void StopAllGenerators();

  int startsForTest = 0;
  int stopsForTest = 0;
  int activeStartsForTest = 0;

 private:
  void show(ElementItem& item);
};
