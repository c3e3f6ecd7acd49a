#include "game/core/LevelProgression.h"

#include <algorithm>

#include "game/core/GamePreferences.h"

eng::Ref<LevelProgression> LevelProgression::instance;

void LevelProgression::fields(eng::Fields& f) {
  f("Levels", Levels, {.minCount = 1});
  f("boatsSkins", boatsSkins, {.minCount = 1});
  f("characterSkins", characterSkins, {.minCount = 2});
  f("elementSkins", elementSkins);
  f("showZipAfterLevel", showZipAfterLevel, {.min = 0});
  f("showSmallBoatsfterLevel", showSmallBoatsfterLevel, {.min = 0});
  f("showLogAfterLevel", showLogAfterLevel, {.min = 0});
  f("showFishAfterLevel", showFishAfterLevel, {.min = 0});
  f("ShowBridgesAfter", ShowBridgesAfter, {.min = 0});
  f("ShowEmptyingAfter", ShowEmptyingAfter, {.min = 0});
}

void LevelProgression::Awake() {
  instance = ref<LevelProgression>();
  RestoreSkins();
}

void LevelProgression::RestoreSkins() {
  eng::KeyValueStore& store = GamePreferences::Store();
  if (!store.HasKey("resetStore")) {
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
    const int v = store.GetInt(s->skinName, 0);
    if (v >= 1) {
      s->upgradeLevel = v - 1;
      s->skinStatus = SkinSatus::active;
    } else {
      s->skinStatus = SkinSatus::locked;
    }
  }
  for (auto& s : elementSkins)
    if (s) s->skinStatus = store.GetInt(s->skinName, 0) == 1 ? SkinSatus::active : SkinSatus::locked;
}

Level* LevelProgression::LevelFor(int L, Level& computed) {
  const int N = static_cast<int>(Levels.size());
  Level* lvl;
  if (L <= N - 1) {
    lvl = &Levels[static_cast<size_t>(std::max(L, 0))];
  } else {
    const Level& last = Levels[static_cast<size_t>(N - 1)];
    computed = Level{};
    computed.personsInLevel = last.personsInLevel + 5 + 5 * ((L + 1) / 10 - (N + 1) / 10);
    computed.levelSpeed = last.levelSpeed + 0.05f * static_cast<float>((L + 1) - N);
    if (computed.levelSpeed > 12.5f) computed.levelSpeed = 12.5f;
    lvl = &computed;
  }
  const int shown = L + 1;
  if (shown > showZipAfterLevel) lvl->allowZipLine = true;
  if (shown > showSmallBoatsfterLevel) lvl->allowSmallBoats = true;
  if (shown > showLogAfterLevel) lvl->allowLog = true;
  if (shown > showFishAfterLevel) lvl->allowFish = true;
  if (shown > ShowBridgesAfter) lvl->allowBridges = true;
  if (shown > ShowEmptyingAfter) lvl->allowEmptying = true;
  return lvl;
}
