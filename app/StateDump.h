#pragma once
// The state snapshot: the inspector of a running game for tests, bots and bug reports.
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Engine;
}

namespace app {

nlohmann::json EngineState(const eng::Engine& e);
bool WriteJsonFile(const std::string& file, const nlohmann::json& j, std::string& error);

}  // namespace app
