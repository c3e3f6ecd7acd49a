// The game with no window, no GPU and no audio device: what CI, bots and benchmarks run.
#include <cstdio>
#include <memory>

#include "app/DemoScene.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/StateDump.h"
#include "engine/core/Engine.h"

int main(int argc, char** argv) {
  std::string error;
  auto opts = app::ParseOptions(argc, argv, false, error);
  if (!opts) {
    std::fprintf(stderr, "dockhop-headless: %s\n", error.c_str());
    return 2;
  }
  if (opts->help) {
    std::fputs(app::UsageText(false).c_str(), stdout);
    return 0;
  }
  if (opts->version) {
    std::printf("dockhop-headless %s\n", DOCKHOP_VERSION);
    return 0;
  }
  std::optional<app::Replay> replay;
  if (!opts->replay.empty()) {
    replay = app::LoadReplay(opts->replay, error);
    if (!replay) {
      std::fprintf(stderr, "dockhop-headless: %s\n", error.c_str());
      return 2;
    }
  }
  const uint64_t seed = opts->seedGiven || !replay ? opts->seed : replay->seed;
  auto engine = std::make_unique<eng::Engine>(seed);
  app::RegisterDemoScene(*engine);
  const std::string scene = opts->scene.empty() ? "demo" : opts->scene;
  if (scene != "demo") {
    std::fprintf(stderr, "dockhop-headless: %s: only the built-in scene \"demo\" can be run yet\n", scene.c_str());
    return 2;
  }
  engine->scene.LoadSceneNow("demo");

  std::unique_ptr<app::ReplayPlayer> player;
  if (replay) player = std::make_unique<app::ReplayPlayer>(*replay);
  app::ReplayRecorder recorder;
  recorder.start(seed);
  const long frames = opts->frames >= 0 ? opts->frames : 600;
  bool wasDown = false;
  for (long f = 1; f <= frames; ++f) {
    if (player) player->feed(f, engine->input);
    engine->step();
    const bool down = engine->input.GetMouseButton();
    if (down && !wasDown) recorder.down(f, engine->input.mousePosition().x, engine->input.mousePosition().y);
    if (!down && wasDown) recorder.up(f);
    for (const auto& p : engine->input.buttonPresses()) recorder.press(f, p);
    wasDown = down;
  }
  if (!opts->record.empty() && !recorder.save(opts->record, error)) {
    std::fprintf(stderr, "dockhop-headless: %s\n", error.c_str());
    return 1;
  }
  const nlohmann::json state = app::EngineState(*engine);
  if (!opts->dumpState.empty() && !app::WriteJsonFile(opts->dumpState, state, error)) {
    std::fprintf(stderr, "dockhop-headless: %s\n", error.c_str());
    return 1;
  }
  std::printf("dockhop-headless: scene %s, %ld frames, %.2f s game time, %d objects, seed %llu\n", scene.c_str(),
              frames, engine->time.time, state["objects"].get<int>(), static_cast<unsigned long long>(seed));
  return 0;
}
