#pragma once
// One entry of the store: shows a character or element skin with its price and coin value and
// sells it (characters three times: a purchase and two upgrades).
#include "engine/scene/GameObject.h"
#include "game/core/Skins.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class StoreCharItem : public eng::Behaviour<StoreCharItem> {
 public:
  static constexpr const char* TypeName = "StoreCharItem";

  eng::Ref<eng::Text> _charprice;
  eng::Ref<Skins> _skin;
  eng::Ref<eng::Button> _mainBtn;
  eng::Ref<eng::Image> _mainImage;
  eng::Ref<eng::Image> _worldColor;
  eng::Ref<eng::Text> coinValue;
  eng::Ref<eng::Text> _skinName;  // the entry's name label, if it has one
  bool isElement = false;

  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void UpdateItem();
  void RefreshPurchase();
  void PurchaseClick();

  int price() const;
  int shownCoinValue() const;
};
