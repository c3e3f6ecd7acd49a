#pragma once
// The state snapshot: the inspector of a running game for tests, bots and bug reports.
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Engine;
}

namespace app {

struct GameSession;

nlohmann::json EngineState(const eng::Engine& e);
// The visible UI elements in draw order: path, rect [x, y, w, h], text, pressable.
nlohmann::json UiState(eng::Engine& e);
// The engine's state plus the save, the game's main components, sounds and haptics.
nlohmann::json GameState(const GameSession& s);
bool WriteJsonFile(const std::string& file, const nlohmann::json& j, std::string& error);

}  // namespace app
