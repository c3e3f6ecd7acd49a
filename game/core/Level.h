#pragma once
// Records and enumerations shared across the game: a level's tuning, a boat set, skin states.
#include <vector>

#include "engine/scene/Fields.h"

namespace eng {
class GameObject;
}

// The largest values scene data may give. A price times its upgrade count and a coin value
// times a level's passengers must stay within an int; speeds beyond these are data mistakes.
inline constexpr int MaxPrice = 500000000;
inline constexpr int MaxCoinValue = 1000000;
// Prices and coin values multiply by a character's upgrade level.
inline constexpr int MaxUpgradeLevel = 3;
inline constexpr int MaxQuota = 1000000;
inline constexpr double MaxSpeed = 100;
inline constexpr double MaxShipInterval = 60;

// A level's quota, ship speed, the spacing of its ships and the level types it allows. A new
// one is all 0 / false.
struct Level {
  int personsInLevel = 0;
  float levelSpeed = 0;
  // Seconds between two ships on this level; 0 leaves it to the spawner's own range. Faster
  // ships may come closer together without sailing into each other.
  float shipRepeatTime_Min = 0;
  float shipRepeatTime_Max = 0;
  bool allowZipLine = false;
  bool allowSmallBoats = false;
  bool allowLog = false;
  bool allowFish = false;
  bool allowBridges = false;
  bool allowEmptying = false;

  void fields(eng::Fields& f) {
    f("personsInLevel", personsInLevel, {.min = 1, .max = MaxQuota, .required = true});
    f("levelSpeed", levelSpeed, {.min = 0.01, .max = MaxSpeed, .required = true});
    f("shipRepeatTime_Min", shipRepeatTime_Min, {.min = 0, .max = MaxShipInterval});
    f("shipRepeatTime_Max", shipRepeatTime_Max, {.min = 0, .max = MaxShipInterval});
    f.check((shipRepeatTime_Min == 0) == (shipRepeatTime_Max == 0), "shipRepeatTime_Max",
            "must be given with shipRepeatTime_Min, or neither");
    f.check(shipRepeatTime_Min <= shipRepeatTime_Max, "shipRepeatTime_Max", "must not be below shipRepeatTime_Min");
    f("allowZipLine", allowZipLine);
    f("allowSmallBoats", allowSmallBoats);
    f("allowLog", allowLog);
    f("allowFish", allowFish);
    f("allowBridges", allowBridges);
    f("allowEmptying", allowEmptying);
  }
};

// One boat set: ordinary ships first, then the small-boat slot, then the plane slot.
struct Boats {
  std::vector<eng::Ref<eng::GameObject>> boatTemplates;

  void fields(eng::Fields& f) { f("boatTemplates", boatTemplates, {.minCount = 3}); }
};

enum class SkinSatus { locked = 0, purchased = 1, active = 2 };
enum class PurchaseType { purchase = 0, level = 1, dailyReward = 2, unlockRandom = 3, dummyBtn = 4 };
enum class boatTypes { small = 0, medium = 1, large = 2, fever = 3 };
