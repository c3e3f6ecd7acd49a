#pragma once
// Steps a session frame by frame with input from a replay or a bot, counts levels, records.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "app/Replay.h"

namespace app {

// Engine step times, in whole microseconds, as a histogram: no allocation per frame.
class StepTimes {
 public:
  static constexpr long kMax = 100000;  // longer steps count as this long
  void add(long us);
  // The smallest time that at least q (0..1) of the steps took no longer than; 0 with no steps.
  long percentile(double q) const;

 private:
  std::vector<uint32_t> counts_ = std::vector<uint32_t>(kMax + 1, 0);
  long count_ = 0;
};

struct RunStats {
  long frames = 0;
  int levelsWon = 0;
  int levelsLost = 0;
  bool stalled = false;  // a level ran past --max-frames and the run gave up
  StepTimes steps;  // measured by the runner's clock around each engine step
};

class Runner {
 public:
  Runner(GameSession& s, const Options& opts, const Replay* replay, uint64_t seed);
  ~Runner();
  // One frame: feeds input, steps the engine, records; false once the run is over.
  bool frame();
  const RunStats& stats() const { return stats_; }
  // The recording, and an error of the snapshot written during the run.
  bool save(std::string& error) const;
  // Whether --dump-state-at has written its snapshot.
  bool dumped() const { return dumped_; }
  // Adds to the --dump-state-at snapshot what only the front end knows (what is on screen).
  std::function<void(nlohmann::json&)> addToSnapshot;

 private:
  void watchLevel();
  void openLevel();
  void endLevel(bool won);
  void writeBalanceLine();
  GameSession& s_;
  const Options& opts_;
  std::unique_ptr<ReplayPlayer> player_;
  std::unique_ptr<Bot> bot_;
  ReplayRecorder recorder_;
  RunStats stats_;
  bool wasDown_ = false;
  bool levelOpen_ = true;
  long endAfter_ = -1;  // a frame to stop at once the last level has ended and settled
  int levelAtEnd_ = 0;
  bool wonLast_ = false;
  bool dumped_ = false;
  std::string dumpError_;
  long levelSince_ = 0;  // the frame the level being waited for began (after the last one ended)
  // --balance-log: the level under way, and the ended one, written once its coins are banked.
  std::ofstream balance_;
  nlohmann::json ended_;
  long openedAt_ = 0;
  int openedLevel_ = 0;
  int openedWorld_ = 0;
  int coinsAtEnd_ = 0;
};

nlohmann::json ReportJson(const GameSession& s, const RunStats& st, double wallSeconds);

}  // namespace app
