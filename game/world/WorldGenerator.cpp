#include "game/world/WorldGenerator.h"

#include "game/core/GlobalVariables.h"
#include "game/dock/PersonGenerator.h"
#include "game/world/SceneType.h"

eng::Ref<WorldGenerator> WorldGenerator::instance;

void WorldGenerator::fields(eng::Fields& f) { f("currentSceneType", currentSceneType); }

void WorldGenerator::Start() {
  // A restart rebuilds the level it restarts; with one world scene and no level types yet there
  // is nothing to rebuild from the stored keys, only the flag to clear.
  if (GlobalVariables* g = GlobalVariables::instance.get()) g->fromRestart = false;
  GenerateScene();
}

// The world scenes, level types and mood colours arrive with the world generator proper; until
// then every level is a plain level in the scene's own world, and only the queue is built.
void WorldGenerator::GenerateScene() {
  if (PersonGenerator* pg = PersonGenerator::instance.get()) pg->GenearateNewCharacters();
}
