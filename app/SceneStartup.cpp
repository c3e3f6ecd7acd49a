/*
 * Parses a scene file, registers a builder for it and builds it at once inside an outer load,
 * which keeps the new objects from waking. The order is stage(), then wake(); a StagedScene
 * destroyed between the two aborts the load, so the engine must still exist then. The parsed data
 * is shared with the registered builder, so later loads don't read the file again.
 */
#include "app/SceneStartup.h"

#include <cstdio>
#include <memory>

#include "engine/text/OneLine.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameManager.h"

namespace app {

namespace {

// What the "MainGame" builder keeps between loads.
struct MainScene {
  eng::SceneData data;
  const eng::ComponentRegistry* types = nullptr;
  std::string* errors = nullptr;  // where the problems of the load in progress go; else stderr
};

bool hasLevels(const eng::Scene& scene) {
  bool found = false;
  scene.forEachObject([&](const eng::GameObject& o) { found = found || o.GetComponent<GameManager>() != nullptr; });
  return found;
}

}  // namespace

StagedScene::~StagedScene() {
  if (held_) held_->scene.abortLoad();
}

int StagedScene::stage(const Options& opts, const std::string& file, eng::Engine& e,
                       const eng::ComponentRegistry& types, std::string& error) {
  if (file.empty()) {
    if (opts.levels >= 0) {
      error = "option --levels needs a scene with levels; the demo scene has none\n";
      return 2;
    }
    return 0;
  }
  auto main = std::make_shared<MainScene>();
  // Only the address is kept, so the registry must outlive every later load of the scene.
  main->types = &types;
  std::vector<std::string> lines;
  if (!eng::parseSceneFile(file, main->data, lines)) {
    for (const std::string& l : lines) error += l + "\n";
    return 2;
  }
  e.scene.registerScene("MainGame", [main](eng::Scene& scene) {
    const eng::LoadResult r = eng::loadScene(scene, *main->types, main->data);
    for (const std::string& line : r.errors) {
      if (main->errors)
        *main->errors += line + "\n";
      else
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    return r.ok();
  });
  // The outer load holds the wake back until wake().
  e.scene.beginLoad();
  main->errors = &error;
  const bool built = e.scene.LoadSceneNow("MainGame");
  // Later loads run after this call, when the caller's string may be gone; with null here they
  // write to stderr.
  main->errors = nullptr;
  if (!built) {
    // held_ is not set yet, so the destructor would not close the load begun above.
    e.scene.abortLoad();
    if (error.empty()) error = eng::oneLine(file) + ": the scene could not be loaded\n";
    return 2;
  }
  held_ = &e;
  if (opts.levels >= 0 && !hasLevels(e.scene)) {
    error = eng::oneLine("option --levels needs a scene with levels; " + file + " has no GameManager") + "\n";
    return 2;  // the destructor removes the build
  }
  return 0;
}

void StagedScene::wake() {
  if (!held_) return;
  eng::Engine* e = held_;
  // Cleared before endLoad(), so a second wake() or the destructor finds nothing held.
  held_ = nullptr;
  e->scene.endLoad();
}

}  // namespace app
