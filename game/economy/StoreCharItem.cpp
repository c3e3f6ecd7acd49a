/*
 * Shows one store entry and sells it, for characters as well as elements. UpdateItem fills the
 * whole entry from _skin, which must be set first, and RefreshPurchase redoes only what a purchase
 * or a new balance can change. PurchaseClick charges the coins, changes the shared skin record,
 * stores the result and refreshes the entries of the same kind. Characters gain an upgrade level
 * with each purchase, while elements are simply marked as owned and may appear in the current
 * scene.
 */
#include "game/economy/StoreCharItem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/dock/PersonGenerator.h"
#include "game/economy/ElementsUnlocks.h"
#include "game/ui/UIController.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
#include "game/audio/SoundManager.h"

void StoreCharItem::fields(eng::Fields& f) {
  f("_charprice", _charprice, {.required = true});
  f("_mainBtn", _mainBtn, {.required = true});
  f("_mainImage", _mainImage);
  f("_worldColor", _worldColor);
  f("coinValue", coinValue);
  f("_skinName", _skinName);
  f("isElement", isElement);
}

void StoreCharItem::methods(eng::Methods& m) {
  m("UpdateItem", &StoreCharItem::UpdateItem);
  m("RefreshPurchase", &StoreCharItem::RefreshPurchase);
  m("PurchaseClick", &StoreCharItem::PurchaseClick);
}

// The price grows with the level: a base price of 100 gives 100, 200 and 300 for levels 0 to 2.
int StoreCharItem::price() const { return _skin ? _skin->skinPrice * (_skin->upgradeLevel + 1) : 0; }

// Each level adds half the base value, and multiplying before the division loses less to rounding:
// a base of 5 gives 5, 7, 10 and 12 for levels 0 to 3.
int StoreCharItem::shownCoinValue() const {
  return _skin ? _skin->coinValue + (_skin->coinValue * _skin->upgradeLevel) / 2 : 0;
}

void StoreCharItem::UpdateItem() {
  if (!_skin) return;
  if (_charprice) _charprice->SetText(std::to_string(price()) + "<sprite=0>");
  if (_mainImage && !_skin->skinImage.empty()) {
    _mainImage->sprite = _skin->skinImage[0];
    _mainImage->SetNativeSize();
  }
  if (_worldColor) _worldColor->color = _skin->worldColor;
  if (coinValue) coinValue->SetText("+$" + std::to_string(shownCoinValue()));
  if (_skinName) _skinName->SetText(_skin->shownName());
  // Comes last, since it may replace the price just written with "Purchased" or "Max" and sets
  // whether the button can be pressed.
  RefreshPurchase();
}

void StoreCharItem::RefreshPurchase() {
  if (!_skin) return;
  const bool active = _skin->skinStatus == SkinSatus::active;
  if (active && isElement) {
    if (_charprice) _charprice->SetText("Purchased");
    if (_mainBtn) _mainBtn->interactable = false;
  } else if (active && _skin->upgradeLevel >= 3) {
    if (_charprice) _charprice->SetText("Max");
    if (_mainBtn) _mainBtn->interactable = false;
  } else {
    if (_charprice) _charprice->SetText(std::to_string(price()) + "<sprite=0>");
    if (coinValue) coinValue->SetText("+$" + std::to_string(shownCoinValue()));
    if (_mainBtn) _mainBtn->interactable = GamePreferences::GetGameCoins() >= price();
  }
}

void StoreCharItem::PurchaseClick() {
  if (!_skin) return;
  // Charged before the level rises, as price() would otherwise give the next level's price.
  GamePreferences::SubtractGameCoins(price());
  UIController* ui = UIController::instance.get();
  if (ui) {
    ui->UpdateInGameCoinGUI();
    ui->UpdateTotalCoinGUI();
  }
  // Read before the status is overwritten, so that only a first purchase shows the unlock and
  // upgrades do not.
  const bool newlyUnlocked = _skin->skinStatus != SkinSatus::active;
  _skin->skinStatus = SkinSatus::active;
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlaySound("Purchase");
  if (!isElement) {
    _skin->upgradeLevel += 1;
    if (PersonGenerator* pg = PersonGenerator::instance.get()) pg->UnlockNewCharacters();
    // The stored number is one above the level, so the first purchase of a level 0 character
    // stores 2.
    GamePreferences::SetPurchasedItem(_skin->skinName, _skin->upgradeLevel + 1);
    // The lower balance can put other characters out of reach, so their buttons are refreshed too.
    if (ui)
      for (auto& item : ui->_storeCharItems)
        if (item) item->RefreshPurchase();
    if (ui && newlyUnlocked) ui->ShowUnlocked(*_skin);
  } else {
    GamePreferences::PurchaseItem(_skin->skinName);
    GameManager* gm = GameManager::instance.get();
    WorldGenerator* wg = WorldGenerator::instance.get();
    // In a bonus level the element is only recorded as bought and not activated in the scene.
    if (!(gm && gm->isBonusLevel) && wg && wg->currentSceneType && wg->currentSceneType->_elementUnlocker)
      wg->currentSceneType->_elementUnlocker->ActivateElement(_skin->skinName);
    if (ui)
      for (auto& item : ui->_storeElementItems)
        if (item) item->RefreshPurchase();
  }
  engine().requestSave();
}
