#pragma once
// A scene file read and parsed once, to be built into a scene as often as the game loads it
// (start-up, a restart, travel) without touching the file again.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonTree.h"

namespace eng {

struct SceneData {
  std::string label;  // the file name, as messages show it
  data::JsonTree tree;
};

// Reads FILE in one call and parses it. False, with one line in errors, when the file cannot be
// read, holds a NUL byte or is not JSON.
// The game's scene is under 1 MiB; a scene this large is refused unread.
constexpr size_t kMaxSceneBytes = size_t{16} << 20;

bool parseSceneFile(const std::string& file, SceneData& out, std::vector<std::string>& errors);
// The same from text already in memory; label stands for the file name.
bool parseSceneText(std::string_view text, const std::string& label, SceneData& out, std::vector<std::string>& errors);

}  // namespace eng
