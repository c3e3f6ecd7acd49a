#pragma once
// A character, boat or element skin: a shared data asset on a template, referenced from the
// catalogue and the store items. Its status and upgrade level change in memory; the store keeps
// them across launches.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/core/Level.h"

class Skins : public eng::Behaviour<Skins> {
 public:
  static constexpr const char* TypeName = "Skins";

  std::string skinName;     // also the save's key for its state
  std::string displayName;  // what entries show; skinName when empty
  PurchaseType purchaseType = PurchaseType::purchase;
  std::vector<eng::Ref<eng::Sprite>> skinImage;  // store and skins panel pictures
  int skinID = 0;
  int skinPrice = 0;
  int coinValue = 0;
  int upgradeLevel = 0;
  eng::Color worldColor{1, 1, 1, 1};
  int world = 0;
  float generateRepeat = 0;
  SkinSatus skinStatus = SkinSatus::locked;
  eng::Ref<eng::GameObject> skinTemplate;

  const std::string& shownName() const { return displayName.empty() ? skinName : displayName; }
  void fields(eng::Fields& f) override;
};
