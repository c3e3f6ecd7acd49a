#pragma once
// The game's main scene file in the source tree.
#include <string>

inline std::string MainScenePath() { return std::string(DOCKHOP_SOURCE_DIR) + "/data/scenes/MainGame.json"; }
