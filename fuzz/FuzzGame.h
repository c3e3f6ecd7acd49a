#pragma once
// What the scene and replay harnesses share: the component types a scene may name (the engine's,
// the game's and the loader tests' own), and a few frames of play on an in-memory save.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneData.h"

namespace fuzz {

const eng::ComponentRegistry& SceneTypes();

// Builds data as the game's "MainGame" scene in a new engine, then steps `frames` frames with
// feed(frame, engine) before each; reload: then loads the scene again (as a lost level does) and
// steps two frames more. False (with the problem lines) when the data is refused.
bool PlayScene(const eng::SceneData& data, long frames, const std::function<void(long, eng::Engine&)>& feed,
               std::vector<std::string>& errors, bool reload = false);

// Aborts when a message line is not one line of printable text.
void CheckOneLine(std::string_view line);

}  // namespace fuzz
