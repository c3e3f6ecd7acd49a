/*
 * Shows one skin record and turns a press into a purchase or a selection. UpdateItem reads the
 * record and sets texts, picture and border from it; PurchaseItem changes the record, the stored
 * item state and the coins, then redraws. The record is shared with the panel, and skinRecord must
 * be set before either call, since both return at once without it. Selecting a skin also reaches
 * the other items, through the panel's list, to take the active state from them.
 */
#include "game/economy/SkinItem.h"

#include "engine/core/Engine.h"
#include "engine/core/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GamePreferences.h"
#include "game/economy/SkinsPanel.h"
#include "game/ships/ShipGenerator.h"
#include "game/audio/SoundManager.h"
#include "game/ui/UIController.h"

void SkinItem::fields(eng::Fields& f) {
  f("skinImage", skinImage);
  f("skinName", skinName);
  f("skinLevelOrPrice", skinLevelOrPrice);
  f("skinRecord", skinRecord);
  f("skinBorderAnimation", skinBorderAnimation);
  f("activationColors", activationColors);
  f.check(activationColors.size() >= 3, "activationColors", "needs three colours: purchased, active, highlight");
}

// An index past the record's pictures leaves the present sprite, so a skin with a single picture
// ignores picture(1).
void SkinItem::picture(size_t i) {
  if (skinImage && skinRecord && i < skinRecord->skinImage.size()) skinImage->sprite = skinRecord->skinImage[i];
}

void SkinItem::border(const eng::Color& c) {
  if (!skinBorderAnimation) return;
  eng::TweenSystem& tw = engine().tweens;
  // A fade still running on the border is ended first, or both tweens would write its colour in
  // the same frames.
  tw.kill(eng::TweenTarget(skinBorderAnimation->ref<eng::Graphic>()));
  eng::TweenColor(tw, *skinBorderAnimation, c, 0.25f).unscaled();
}

void SkinItem::UpdateItem() {
  if (!skinRecord) return;
  Skins& s = *skinRecord;
  if (skinName) skinName->SetText(s.shownName());
  if (s.skinStatus == SkinSatus::locked) {
    switch (s.purchaseType) {
      case PurchaseType::purchase:
        if (skinLevelOrPrice) skinLevelOrPrice->SetText("$" + std::to_string(s.skinPrice) + " <sprite=0>");
        picture(1);
        break;
      case PurchaseType::level: picture(1); break;
      case PurchaseType::dailyReward: break;
      case PurchaseType::unlockRandom: picture(0); break;
      case PurchaseType::dummyBtn:
        picture(0);
        if (skinLevelOrPrice) {
          skinLevelOrPrice->SetText("Coming Soon");
          skinLevelOrPrice->gameObject().SetActive(true);
        }
        break;
    }
    return;
  }
  if (s.purchaseType == PurchaseType::dummyBtn) return;
  picture(1);
  const bool active = s.skinStatus == SkinSatus::active;
  if (skinLevelOrPrice) skinLevelOrPrice->SetText(active ? "Active" : "Select");
  if (activationColors.size() >= 3) border(activationColors[active ? 1 : 0]);
}

// animationSpeed is a duration in seconds, so a larger value is slower. The border fades to the
// highlight over that time, then drops back to the purchased colour by a zero-length tween.
void SkinItem::AnimateButtonRandom(float animationSpeed) {
  if (!skinBorderAnimation || activationColors.size() < 3) return;
  eng::TweenSystem* tw = &engine().tweens;
  eng::Ref<eng::Image> b = skinBorderAnimation;
  const eng::Color back = activationColors[0];
  // The callback runs after this call has returned, so it keeps a reference to the image and tests
  // it before use.
  eng::TweenColor(*tw, *b, activationColors[2], animationSpeed).unscaled().onComplete([tw, b, back] {
    if (b) eng::TweenColor(*tw, *b, back, 0.f);
  });
}

void SkinItem::PurchaseItem() {
  if (!skinRecord) return;
  Skins& s = *skinRecord;
  switch (s.skinStatus) {
    case SkinSatus::purchased: {
      if (SkinsPanel* panel = SkinsPanel::instacnce.get())
        for (auto& item : panel->SkinButtonsList) {
          if (!item) continue;
          // Each unlocked skin in the list falls back to purchased, this one included, so its
          // active state and the stored 2 must be written after the loop.
          if (item->skinRecord && item->skinRecord->skinStatus != SkinSatus::locked) {
            item->skinRecord->skinStatus = SkinSatus::purchased;
            GamePreferences::SetPurchasedItem(item->skinRecord->skinName, 1);
          }
          item->UpdateItem();
        }
      s.skinStatus = SkinSatus::active;
      GamePreferences::SetPurchasedItem(s.skinName, 2);
      if (ShipGenerator* sg = ShipGenerator::instance.get()) sg->RemoveAllShips();
      UpdateItem();
      break;
    }
    case SkinSatus::active: break;
    case SkinSatus::locked:
      // Only skins sold for coins can be bought here; random-unlock skins are won, and
      // placeholders are "Coming Soon".
      if (s.purchaseType == PurchaseType::purchase && GamePreferences::GetGameCoins() >= s.skinPrice) {
        GamePreferences::SubtractGameCoins(s.skinPrice);
        // The totals on screen follow at once (the panel's own refresh comes only when it is
        // shown again, and the HUD would show the old balance until the level ends).
        if (UIController* ui = UIController::instance.get()) ui->UpdateTotalCoinGUI();
        if (SoundManager* sm = SoundManager::instance.get()) sm->PlaySound("Purchase");
        // The status changes before the nested call, which therefore takes the purchased case and
        // selects the skin without charging again: 500 coins and a price of 300 leave 200, with
        // the skin active.
        s.skinStatus = SkinSatus::purchased;
        PurchaseItem();
      }
      break;
  }
  engine().requestSave();
}
