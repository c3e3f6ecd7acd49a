// Replay files from anywhere: parsed without exceptions, refused in one line, and played into
// the real game's scene (parsed once) for the frames they cover, up to a bound.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Replay.h"
#include "engine/data/SceneData.h"
#include "fuzz/FuzzGame.h"

namespace {

const eng::SceneData& mainScene() {
  static const eng::SceneData data = [] {
    eng::SceneData d;
    std::vector<std::string> errors;
    if (!eng::parseSceneFile(std::string(DOCKHOP_SOURCE_DIR) + "/data/scenes/MainGame.json", d, errors)) std::abort();
    return d;
  }();
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  std::string error;
  const std::optional<app::Replay> r = app::ParseReplay(text, "fuzz.txt", error);
  if (!r) {
    if (error.empty()) std::abort();
    fuzz::CheckOneLine(error);
    return 0;
  }
  // Played to a frame past the last event, within a bound: later events are never reached.
  constexpr long kMaxFrames = 150;
  const long frames = r->events.empty() ? 2 : std::min(kMaxFrames, r->events.back().frame + 2);
  app::ReplayPlayer player(*r);
  std::vector<std::string> errors;
  if (!fuzz::PlayScene(
          mainScene(), frames, [&](long f, eng::Engine& e) { player.feed(f, e.input); }, errors))
    std::abort();  // the game's own scene always loads
  return 0;
}
