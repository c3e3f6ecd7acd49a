/*
 * Binds the scene description's members to the names its data uses. It holds no behaviour: the
 * values are there for other code to read, and currentSceneID is declared with a minimum of 0.
 */
#include "game/world/SceneType.h"

#include "engine/ui/Text.h"
#include "game/economy/ElementsUnlocks.h"

void SceneType::fields(eng::Fields& f) {
  f("particle_Scene", particle_Scene);
  f("skybox_TopColor", skybox_TopColor);
  f("skybox_BottomColor", skybox_BottomColor);
  f("_elementUnlocker", _elementUnlocker);
  f("fog_Color", fog_Color);
  f("booth", booth);
  f("sign", sign);
  f("zipLine", zipLine);
  f("sign_zip", sign_zip);
  f("tunnel", tunnel);
  f("stageForPassengers", stageForPassengers);
  f("currentSceneID", currentSceneID, {.min = 0});
}
