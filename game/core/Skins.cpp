/*
 * Binds a skin's authored data to its fields and checks their ranges. The limits on purchaseType
 * and skinStatus are the last values of their enums, so a new enumerator needs its limit raised
 * here too.
 */
#include "game/core/Skins.h"

void Skins::fields(eng::Fields& f) {
  f("skinName", skinName, {.required = true});
  f("displayName", displayName);
  f("purchaseType", purchaseType, {.min = 0, .max = 4});
  f("skinImage", skinImage);
  f("skinID", skinID, {.min = 0});
  f("skinPrice", skinPrice, {.min = 0, .max = MaxPrice});
  f("coinValue", coinValue, {.min = 0, .max = MaxCoinValue});
  f("upgradeLevel", upgradeLevel, {.min = 0, .max = MaxUpgradeLevel});
  f("worldColor", worldColor);
  f("world", world, {.min = 0});
  f("generateRepeat", generateRepeat, {.min = 0});
  f("skinStatus", skinStatus, {.min = 0, .max = 2});
  f("skinTemplate", skinTemplate);
  f.check(!skinName.empty(), "skinName", "a skin needs a name: it is its key in the save");
}
