/*
 * Serves the authored catalogue: it checks the scene's data, brings the skins in line with the
 * save on waking, and works out the tuning of a level on request. Levels past the end of the
 * authored list are extrapolated from its last entry, so play never runs out of levels.
 */
#include "game/core/LevelProgression.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/GamePreferences.h"

eng::Ref<LevelProgression> LevelProgression::instance;

void LevelProgression::fields(eng::Fields& f) {
  f("Levels", Levels, {.minCount = 1});
  f("boatsSkins", boatsSkins, {.minCount = 1});
  f("characterSkins", characterSkins, {.minCount = 2});
  f("elementSkins", elementSkins);
  f("showZipAfterLevel", showZipAfterLevel, {.min = 0, .max = GamePreferences::MaxCounter - 1});
  f("showSmallBoatsfterLevel", showSmallBoatsfterLevel, {.min = 0, .max = GamePreferences::MaxCounter - 1});
  f("showLogAfterLevel", showLogAfterLevel, {.min = 0, .max = GamePreferences::MaxCounter - 1});
  f("showFishAfterLevel", showFishAfterLevel, {.min = 0, .max = GamePreferences::MaxCounter - 1});
  f("ShowBridgesAfter", ShowBridgesAfter, {.min = 0, .max = GamePreferences::MaxCounter - 1});
  f("ShowEmptyingAfter", ShowEmptyingAfter, {.min = 0, .max = GamePreferences::MaxCounter - 1});
}

void LevelProgression::Awake() {
  // The newest catalogue takes over without a check for duplicates; OnDestroy clears the reference
  // only if it is still its own, so an old catalogue destroyed late cannot remove its successor.
  instance = ref<LevelProgression>();
  RestoreSkins();
}

void LevelProgression::OnDestroy() {
  if (instance.raw() == this) instance.reset();
}

void LevelProgression::RestoreSkins() {
  eng::KeyValueStore& store = GamePreferences::Store();
  if (!store.HasKey("resetStore")) {
    // Runs once per save, marked by resetStore. The loops below set every status again, so what
    // lasts from this block is the zeroed upgradeLevel of skins not yet owned. The first two
    // characters keep their authored values.
    for (size_t i = 2; i < characterSkins.size(); ++i)
      if (characterSkins[i]) {
        characterSkins[i]->skinStatus = SkinSatus::locked;
        characterSkins[i]->upgradeLevel = 0;
      }
    for (auto& s : elementSkins)
      if (s) {
        s->skinStatus = SkinSatus::locked;
        s->upgradeLevel = 0;
      }
    store.SetInt("resetStore", 1);
  }
  for (auto& s : characterSkins) {
    if (!s) continue;
    // The save holds ownership and upgrade in one number: 0 is locked, 1 is owned at upgrade 0, 3
    // is upgrade 2, and 9 is held at 3.
    const int v = store.GetInt(s->skinName, 0);
    if (v >= 1) {
      // A stored value past the last upgrade would make prices and coin values overflow.
      s->upgradeLevel = std::min(v - 1, MaxUpgradeLevel);
      s->skinStatus = SkinSatus::active;
    } else {
      s->skinStatus = SkinSatus::locked;
    }
  }
  for (auto& s : elementSkins)
    if (s) s->skinStatus = store.GetInt(s->skinName, 0) == 1 ? SkinSatus::active : SkinSatus::locked;
}

Level* LevelProgression::LevelFor(int L, Level& computed) {
  L = std::clamp(L, 0, GamePreferences::MaxCounter);
  const int N = static_cast<int>(Levels.size());
  Level* lvl;
  if (L <= N - 1) {
    lvl = &Levels[static_cast<size_t>(std::max(L, 0))];
  } else {
    const Level& last = Levels[static_cast<size_t>(N - 1)];
    computed = Level{};
    // With N = 20 and a last quota of 30, stored level 20 asks for 30 + 5 + 5 * (2 - 2) = 35 and
    // level 29 for 30 + 5 + 5 * (3 - 2) = 40. The 64-bit sum cannot wrap.
    const int64_t persons = int64_t{last.personsInLevel} + 5 + 5 * (int64_t{(L + 1) / 10} - (N + 1) / 10);
    computed.personsInLevel = static_cast<int>(std::min<int64_t>(persons, std::numeric_limits<int>::max()));
    computed.levelSpeed = last.levelSpeed + 0.05f * static_cast<float>((L + 1) - N);
    if (computed.levelSpeed > 12.5f) computed.levelSpeed = 12.5f;
    // Ships only get faster from here, so the last authored spacing stays safe.
    computed.shipRepeatTime_Min = last.shipRepeatTime_Min;
    computed.shipRepeatTime_Max = last.shipRepeatTime_Max;
    lvl = &computed;
  }
  // Thresholds compare with the level number counted from 1: at a threshold of 4, stored level 3
  // is shown as 4 and stays without the feature, while stored level 4 gets it. Flags are only
  // raised, and on an authored record they stay raised.
  const int shown = L + 1;
  if (shown > showZipAfterLevel) lvl->allowZipLine = true;
  if (shown > showSmallBoatsfterLevel) lvl->allowSmallBoats = true;
  if (shown > showLogAfterLevel) lvl->allowLog = true;
  if (shown > showFishAfterLevel) lvl->allowFish = true;
  if (shown > ShowBridgesAfter) lvl->allowBridges = true;
  if (shown > ShowEmptyingAfter) lvl->allowEmptying = true;
  return lvl;
}
