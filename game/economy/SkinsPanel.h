#pragma once
// The boat skins as a grid of items, and the random unlock: one random locked skin of the
// random-unlock kind for a price that rises with each unlock, shown by a slowing shuffle.
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/Skins.h"

class SkinItem;

class SkinsPanel : public eng::Behaviour<SkinsPanel> {
 public:
  static constexpr const char* TypeName = "SkinsPanel";
  static inline eng::Ref<SkinsPanel> instacnce;

  std::vector<eng::Ref<Skins>> gameSkins;
  eng::Ref<eng::GameObject> collectableParent;
  eng::Ref<eng::GameObject> skinItemTemplate;
  std::vector<eng::Ref<SkinItem>> SkinButtonsList;
  std::vector<int> itemIntList;
  eng::Ref<eng::GameObject> unlockRandom;
  std::vector<int> randomPrices;
  float waitRandomAnimation = 0.1f;
  glm::vec2 itemSpacing{170.f, 200.f};  // the grid has no layout of its own: items stand by this

  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;
  void Awake() override;
  void OnEnable() override { refresh(); }
  void OnDestroy() override {
    StopAllCoroutines();
    if (instacnce.raw() == this) instacnce.reset();
  }

  void CheckIfRandomIsAvailable();
  void UnlockRandom();
  void Reshuffle();
  void StartShuffle();
  void ActivateItem(SkinItem& mainItemToActivate);
  eng::Routine AnimateRandom();
  void ActivateItemInRandom();
  void AnimateObject();
  void ClosePanel();

  int randomPrice() const { return randomeCurrentPrice; }

 private:
  void refresh();

  int loopListIndex = 0;
  eng::Ref<SkinItem> itemToActivate;
  int randomeCurrentPrice = 0;
};
