#pragma once
// The game's main scene on a scratch save, as the scenario tests open it.
#include <filesystem>
#include <string>

#include "app/Options.h"
#include "common/MainScene.h"

inline app::Options GameOptions(const std::filesystem::path& dataDir, const char* bot = "") {
  app::Options o;
  o.dataDir = dataDir.string();
  o.scene = MainScenePath();
  o.bot = bot;
  return o;
}
