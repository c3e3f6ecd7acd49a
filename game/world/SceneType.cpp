#include "game/world/SceneType.h"

#include "game/economy/ElementsUnlocks.h"

void SceneType::fields(eng::Fields& f) {
  f("currentSceneID", currentSceneID, {.min = 0});
  f("stageForPassengers", stageForPassengers);
  f("_elementUnlocker", _elementUnlocker);
}
