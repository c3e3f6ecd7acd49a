/*
 * Runs one game session from options to exit status with no devices attached. It loads the replay
 * if one is named, opens the session, steps the runner until it reports the end, then writes the
 * recording and snapshot, flushes the save and prints a summary. Reports go to stdout and errors
 * to stderr, so the JSON can be piped on its own.
 */
#include "app/HeadlessMain.h"

#include <chrono>
#include <cstdio>

#include "app/DemoScene.h"
#include "app/GameSession.h"
#include "app/Replay.h"
#include "app/Runner.h"
#include "app/StateDump.h"

namespace app {

// Gives 0 for a finished run, 1 when an output cannot be written, 2 for an unreadable replay, 3
// for a stalled level, or whatever status OpenSession failed with.
int RunHeadless(Options opts, const char* program) {
  const auto wallStart = std::chrono::steady_clock::now();
  std::string error;
  Options* o = &opts;
  std::optional<Replay> replay;
  if (!o->replay.empty()) {
    replay = LoadReplay(o->replay, error);
    if (!replay) {
      std::fprintf(stderr, "%s: %s\n", program, error.c_str());
      return 2;
    }
  }
  // A seed given in the options wins over the replay's: a replay with seed 7 runs on 7, but on 9
  // if 9 was given.
  const uint64_t seed = o->seedGiven || !replay ? o->seed : replay->seed;
  GameSession session;
  // Must be set before OpenSession, which copies it into the sound and haptic logs.
  session.logPlays = !o->dumpState.empty();  // only the snapshot shows them
  if (const int rc = OpenSession(*o, seed, {}, session, error)) {
    std::fputs(error.c_str(), stderr);
    return rc;
  }
  if (o->scene == "demo") {
    // The scene has to be registered before it can be loaded by name.
    RegisterDemoScene(*session.engine);
    session.engine->scene.LoadSceneNow("demo");
  }
  // Without a bound the game would run forever: stop after ten minutes of frames.
  if (o->frames < 0 && o->levels < 0 && o->untilLevel < 0) o->frames = o->scene == "demo" ? 600 : 36000;
  // Built after the frame bound is settled above, and declared after the session so that it is
  // destroyed first.
  Runner runner(session, *o, replay ? &*replay : nullptr, seed);
  while (runner.frame()) {
  }
  if (!runner.save(error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  // Includes loading the replay and opening the session, not just the frames.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // A run that ended before --dump-state-at's frame writes its end instead.
  if (!o->dumpState.empty() && !runner.dumped() && !WriteJsonFile(o->dumpState, GameState(session), error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  // Saved before the summary, so that it can tell what could not be.
  if (session.store) session.store->flush();
  const int unsaved = session.store ? session.store->unsavedChanges() : 0;
  // The stall message counts levels of this run, not the stored level: 3 won and 1 lost names
  // level 5.
  const auto& st = runner.stats();
  if (st.stalled)
    std::fprintf(stderr, "%s: stopped: level %d did not end within %ld frames (--max-frames)\n", program,
                 st.levelsWon + st.levelsLost + 1, o->maxFrames);
  if (o->report == "json") {
    std::printf("%s\n", ReportJson(session, st, wall).dump().c_str());
  } else {
    const std::string notSaved = unsaved ? ", " + std::to_string(unsaved) + " changes not saved" : "";
    std::printf("%s: %ld frames, %.1f s of game time, %d levels won, %d lost, stored level %d%s\n", program,
                st.frames, session.engine->time.time, st.levelsWon, st.levelsLost,
                session.store ? session.store->GetInt("level", 0) : 0, notSaved.c_str());
  }
  return st.stalled ? 3 : 0;
}

}  // namespace app
