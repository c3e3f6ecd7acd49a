#pragma once
// Command-line options shared by the desktop game and the headless runner.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string scene;  // empty: the game's main scene
  std::string dataDir;
  std::string replay;
  std::string record;
  std::string dumpState;
  std::string report;  // "json"
  std::string bot;     // perfect | random | idle | human[:MS]
  std::string screenshot;
  uint64_t seed = 1;
  bool seedGiven = false;
  long frames = -1;  // < 0: until the run ends by itself
  long levels = -1;
  long untilLevel = -1;  // >= 0: stop once the stored level reaches it
  std::string balanceLog;  // a JSON line per level played, for the balance report
  long atFrame = -1;
  long dumpStateAt = -1;  // >= 0: the snapshot is written at this frame, and the run goes on
  // The window, or the headless screen the UI is laid out on, in points.
  int width = 540;
  int height = 960;
  // The most frames a level may take (menus between levels included) while --levels counts
  // them; a level that runs longer stops the run. One hour of game time at 60 frames a second.
  long maxFrames = 216000;
  bool headless = false;
  // Desktop window: print frames shown per second; multisampling of the 3D pass (-1: the
  // renderer picks).
  bool fps = false;
  int msaa = -1;
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad argument, error holds one line naming it (control characters escaped).
std::optional<Options> ParseOptions(int argc, char** argv, bool desktop, std::string& error);
std::string UsageText(bool desktop);

}  // namespace app
