#pragma once
// The scene's catalogue of authored data: levels, boat sets, character and element skins, and
// the level numbers from which each special level type may appear.
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/Level.h"
#include "game/core/Skins.h"

class LevelProgression : public eng::Behaviour<LevelProgression> {
 public:
  static constexpr const char* TypeName = "LevelProgression";
  static eng::Ref<LevelProgression> instance;

  std::vector<Level> Levels;
  std::vector<Boats> boatsSkins;
  std::vector<eng::Ref<Skins>> characterSkins;
  std::vector<eng::Ref<Skins>> elementSkins;
  int showZipAfterLevel = 0;
  int showSmallBoatsfterLevel = 0;
  int showLogAfterLevel = 0;
  int showFishAfterLevel = 0;
  int ShowBridgesAfter = 0;
  int ShowEmptyingAfter = 0;

  // The last upgrade a character can have (the store shows "Max" there).
  static constexpr int MaxUpgradeLevel = ::MaxUpgradeLevel;

  void Awake() override;
  void OnDestroy() override;
  void fields(eng::Fields& f) override;

  // The tuning of stored level L: the authored record itself while the list lasts, otherwise
  // `computed` filled from the last authored level. Raises the flags L + 1 allows.
  Level* LevelFor(int L, Level& computed);

 private:
  void RestoreSkins();
};
