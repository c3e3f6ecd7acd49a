#pragma once
// One boat skin on the skins panel: its name, picture and state (price, "Coming Soon", "Select"
// or "Active"), with a border that shows the state and the shuffle's highlight.
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/Skins.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class SkinItem : public eng::Behaviour<SkinItem> {
 public:
  static constexpr const char* TypeName = "SkinItem";

  eng::Ref<eng::Image> skinImage;
  eng::Ref<eng::Text> skinName;
  eng::Ref<eng::Text> skinLevelOrPrice;
  eng::Ref<Skins> skinRecord;
  eng::Ref<eng::Image> skinBorderAnimation;
  std::vector<eng::Color> activationColors;

  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override { m("PurchaseItem", &SkinItem::PurchaseItem); }

  void UpdateItem();
  void AnimateButtonRandom(float animationSpeed);
  void PurchaseItem();

 private:
  void picture(size_t i);
  void border(const eng::Color& c);
};
