/*
 * Builds the grid of skin items and runs the random unlock. Awake makes the items and merges the
 * stored states into the skin records; each time the panel is enabled, refresh reads the current
 * price. UnlockRandom collects the locked candidates in itemIntList and keeps the winner in
 * itemToActivate; AnimateRandom then steps through that list by way of AnimateObject, and
 * ActivateItemInRandom selects the winner with the item's own PurchaseItem. The shuffle's pace
 * lives in waitRandomAnimation, which serves as pause, as highlight duration and as loop
 * condition.
 */
#include "game/economy/SkinsPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analytics/Analytics.h"
#include "game/core/GamePreferences.h"
#include "game/core/Level.h"
#include "game/economy/SkinItem.h"
#include "game/ui/UIController.h"
#include "game/audio/SoundManager.h"

void SkinsPanel::fields(eng::Fields& f) {
  f("gameSkins", gameSkins);
  f("collectableParent", collectableParent, {.required = true});
  f("skinItemTemplate", skinItemTemplate, {.required = true});
  f("unlockRandom", unlockRandom);
  f("randomPrices", randomPrices, {.min = 0, .max = MaxPrice});
  f("waitRandomAnimation", waitRandomAnimation, {.min = 0});
  f("itemSpacing", itemSpacing);
}

void SkinsPanel::methods(eng::Methods& m) {
  m("CheckIfRandomIsAvailable", &SkinsPanel::CheckIfRandomIsAvailable);
  m("UnlockRandom", &SkinsPanel::UnlockRandom);
  m("StartShuffle", &SkinsPanel::StartShuffle);
  m("AnimateRandom", &SkinsPanel::AnimateRandom);
  m("ActivateItemInRandom", &SkinsPanel::ActivateItemInRandom);
  m("AnimateObject", &SkinsPanel::AnimateObject);
  m("ClosePanel", &SkinsPanel::ClosePanel);
}

namespace {

// Items of boats won by the random unlock (of one skin ID, in the second form).
bool randomKind(const eng::Ref<SkinItem>& item) {
  return item && item->skinRecord && item->skinRecord->purchaseType == PurchaseType::unlockRandom;
}
bool randomKind(const eng::Ref<SkinItem>& item, int id) { return randomKind(item) && item->skinRecord->skinID == id; }

}  // namespace

void SkinsPanel::Awake() {
  if (instacnce.get() != this) instacnce = ref<SkinsPanel>();
  SkinButtonsList.clear();
  for (const auto& skin : gameSkins) {
    if (!skin || !collectableParent || !skinItemTemplate) continue;
    eng::GameObject& o = scene().Instantiate(*skinItemTemplate, &collectableParent->transform);
    o.name = "SkinItem_" + skin->skinName;
    o.SetActive(true);
    if (auto* rt = o.GetComponent<eng::RectTransform>()) {
      // The place comes from the number of items listed so far, so skipped skins leave no gap.
      // Three columns stand at -1, 0 and 1 spacings: with a spacing of 170 by 200, item 5 is in
      // column 1 of row 1, at (170, -200).
      const int i = static_cast<int>(SkinButtonsList.size());
      rt->setAnchoredPosition({itemSpacing.x * static_cast<float>(i % 3 - 1), -itemSpacing.y * static_cast<float>(i / 3)});
    }
    auto* item = o.GetComponent<SkinItem>();
    if (!item) continue;
    SkinButtonsList.push_back(item->ref<SkinItem>());
    // A stored 2 means active and 1 purchased; with another value the record keeps the status it
    // came with.
    const int stored = GamePreferences::GetPurchasedItem(skin->skinName);
    if (stored == 2)
      skin->skinStatus = SkinSatus::active;
    else if (stored == 1)
      skin->skinStatus = SkinSatus::purchased;
    // The record goes in before UpdateItem, which draws nothing without one.
    item->skinRecord = skin;
    item->UpdateItem();
  }
}

void SkinsPanel::refresh() {
  if (UIController* ui = UIController::instance.get()) ui->UpdateTotalCoinGUI();
  const int n = GamePreferences::GetRandomPrices();
  // An index outside the price list gives 0, which CheckIfRandomIsAvailable treats as nothing for
  // sale: with three prices, index 3 turns the button off however many coins there are.
  randomeCurrentPrice = n >= 0 && n < static_cast<int>(randomPrices.size()) ? randomPrices[static_cast<size_t>(n)] : 0;
  if (unlockRandom)
    if (eng::Transform* c = unlockRandom->transform.Find("CurrentCoins (1)"))
      if (auto* t = c->gameObject().GetComponentInChildren<eng::Text>(true)) t->SetText(std::to_string(randomeCurrentPrice) + " <sprite=0>");
  CheckIfRandomIsAvailable();
}

void SkinsPanel::CheckIfRandomIsAvailable() {
  if (!unlockRandom) return;
  if (auto* b = unlockRandom->GetComponent<eng::Button>())
    b->interactable = GamePreferences::GetGameCoins() >= randomeCurrentPrice && randomeCurrentPrice != 0;
}

void SkinsPanel::UnlockRandom() {
  itemIntList.clear();
  for (auto& item : SkinButtonsList)
    if (randomKind(item) && item->skinRecord->skinStatus == SkinSatus::locked)
      itemIntList.push_back(item->skinRecord->skinID);
  // Nothing left to win: the price is not taken.
  if (itemIntList.empty()) return;
  // The shuffled order is also the order in which AnimateObject highlights the items, so it
  // changes from one unlock to the next.
  Reshuffle();
  const int chosen = itemIntList[static_cast<size_t>(engine().random.Range(0, static_cast<int>(itemIntList.size())))];
  for (auto& item : SkinButtonsList)
    if (randomKind(item, chosen)) {
      // The record becomes purchased before the animation, because the later PurchaseItem call
      // selects purchased skins but does nothing for a locked one of the random kind.
      item->skinRecord->skinStatus = SkinSatus::purchased;
      itemToActivate = item;
    }
  // With a single candidate there is nothing to shuffle through, so it is selected at once.
  if (itemIntList.size() == 1) {
    if (itemToActivate) itemToActivate->PurchaseItem();
  } else {
    StartCoroutine(AnimateRandom(), "AnimateRandom");
  }
  if (Analytics* a = Analytics::instance.get())
    a->LogSkinUnlockEvent("boat", itemToActivate ? itemToActivate->gameObject().name : "", "common", "random_currency");
  // The price is taken before refresh, which replaces randomeCurrentPrice with the next one; the
  // price index must in turn be raised before that refresh.
  GamePreferences::SubtractGameCoins(randomeCurrentPrice);
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlaySound("Purchase");
  if (UIController* ui = UIController::instance.get()) ui->UpdateTotalCoinGUI();
  GamePreferences::IncreaseRandomPrices();
  engine().requestSave();
  refresh();
}

void SkinsPanel::Reshuffle() {
  const int n = static_cast<int>(itemIntList.size());
  // Each place swaps with itself or a later one, and Range leaves out its upper bound: for 4, 7,
  // 9, a first draw of 2 gives 9, 7, 4.
  for (int i = 0; i < n; ++i) std::swap(itemIntList[static_cast<size_t>(i)], itemIntList[static_cast<size_t>(engine().random.Range(i, n))]);
}

void SkinsPanel::StartShuffle() { StartCoroutine(AnimateRandom(), "AnimateRandom"); }

void SkinsPanel::ActivateItem(SkinItem& mainItemToActivate) { mainItemToActivate.PurchaseItem(); }

// The pause grows by 0.01 s a step until it reaches 0.25 s. From the default 0.1 that makes about
// 15 steps in some 3.3 s; as the end sets it to 0, a following shuffle takes about 25 steps.
eng::Routine SkinsPanel::AnimateRandom() {
  while (waitRandomAnimation < 0.25f) {
    co_await eng::WaitForSeconds(waitRandomAnimation);
    AnimateObject();
    waitRandomAnimation += 0.01f;
    co_await eng::WaitForSeconds(0.05f);
  }
  if (itemToActivate) itemToActivate->AnimateButtonRandom(waitRandomAnimation);
  // The winner is selected when its last highlight has run its time. The delay must be read before
  // the pace is reset below.
  Invoke("ActivateItemInRandom", waitRandomAnimation);
  waitRandomAnimation = 0;
}

void SkinsPanel::ActivateItemInRandom() {
  if (itemToActivate) itemToActivate->PurchaseItem();
}

// Highlights one skin ID a call. The call after the last ID only rewinds the index, so three IDs
// give three highlights and an empty beat; the same test catches an index left over from a longer
// list.
void SkinsPanel::AnimateObject() {
  if (loopListIndex >= static_cast<int>(itemIntList.size())) {
    loopListIndex = 0;
    return;
  }
  const int id = itemIntList[static_cast<size_t>(loopListIndex)];
  for (auto& item : SkinButtonsList)
    if (randomKind(item, id))
      item->AnimateButtonRandom(waitRandomAnimation);
  ++loopListIndex;
}

void SkinsPanel::ClosePanel() { gameObject().SetActive(false); }
