#pragma once
// The game's scene at start-up: the file is read and parsed once and built straight into the
// engine's scene with its wake held back. Bad data is thus reported before the save is opened,
// the build that passed the check is the one that plays, and every later load of "MainGame"
// (a restart, travel) builds from the same parse.
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"

namespace app {

class StagedScene {
 public:
  StagedScene() = default;
  StagedScene(const StagedScene&) = delete;
  StagedScene& operator=(const StagedScene&) = delete;
  // Removes a build that was never woken (start-up failed after it).
  ~StagedScene();

  // Registers FILE as "MainGame" and builds it unwoken (an empty file: the built-in demo, which
  // the caller loads). Refuses --levels for a scene that has no levels. Returns 0, or 2 with
  // the problem lines in error.
  int stage(const Options& opts, const std::string& file, eng::Engine& e, const eng::ComponentRegistry& types,
            std::string& error);
  // Wakes the build (Awake, OnEnable in file order) once the save and the services are in place.
  void wake();

 private:
  eng::Engine* held_ = nullptr;
};

}  // namespace app
