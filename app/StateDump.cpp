#include "app/StateDump.h"

#include <fstream>
#include <map>

#include "engine/core/Engine.h"

namespace app {

nlohmann::json EngineState(const eng::Engine& e) {
  nlohmann::json j;
  j["frame"] = e.time.frameCount;
  j["time"] = e.time.time;
  j["unscaledTime"] = e.time.unscaledTime;
  j["timeSinceLevelLoad"] = e.time.timeSinceLevelLoad;
  j["timeScale"] = e.time.timeScale;
  j["scene"] = e.scene.activeSceneName();
  std::map<std::string, int> tags;
  int objects = 0;
  e.scene.forEachObject([&](const eng::GameObject& o) {
    ++objects;
    if (o.tag != "Untagged") ++tags[o.tag];
  });
  j["objects"] = objects;
  j["tags"] = tags;
  j["routines"] = e.scene.routineCount();
  return j;
}

bool WriteJsonFile(const std::string& file, const nlohmann::json& j, std::string& error) {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f || !(f << j.dump(2) << "\n")) {
    error = file + ": cannot write the state snapshot";
    return false;
  }
  return true;
}

}  // namespace app
