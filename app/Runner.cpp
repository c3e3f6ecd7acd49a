/*
 * Drives the game one frame at a time and keeps the books: step times, levels won and lost, the
 * recording, the balance log and the snapshot. Each call of frame feeds replay and bot input,
 * steps the engine, records what the input did, lets watchLevel notice a level starting or ending,
 * and returns false when the run should stop. The recording reaches its file only through save.
 */
#include "app/Runner.h"

#include "app/StateDump.h"
#include <algorithm>
#include <chrono>

#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/core/LevelProgression.h"
#include "game/core/Skins.h"
#include "game/ships/ShipGenerator.h"

namespace app {

void StepTimes::add(long us) {
  ++counts_[static_cast<size_t>(std::clamp(us, 0L, kMax))];
  ++count_;
}

long StepTimes::percentile(double q) const {
  if (count_ == 0) return 0;
  // Walks up until the share q of the steps is covered: for steps of 100, 200 and 300 us, q 0.5
  // needs 1.5 and stops at 200. At least one is needed, or q 0 would stop at an empty first
  // counter.
  const double need = std::max(1.0, q * static_cast<double>(count_));
  double seen = 0;
  for (size_t i = 0; i < counts_.size(); ++i) {
    seen += counts_[i];
    if (seen >= need) return static_cast<long>(i);
  }
  return kMax;
}

Runner::Runner(GameSession& s, const Options& opts, const Replay* replay, uint64_t seed) : s_(s), opts_(opts) {
  // The player keeps a reference to the replay, which must outlive it.
  if (replay) player_ = std::make_unique<ReplayPlayer>(*replay);
  if (!opts.bot.empty()) bot_ = MakeBot(opts.bot, seed);
  recorder_.start(seed);
  if (!opts.balanceLog.empty()) {
    balance_.open(opts.balanceLog, std::ios::trunc);
    openLevel();
  }
}

// The last ended level may still wait for its line, and writing it reads the store, so the store
// has to be alive here.
Runner::~Runner() { writeBalanceLine(); }

void Runner::openLevel() {
  openedAt_ = stats_.frames;
  openedLevel_ = s_.store ? s_.store->GetInt("level", 0) : 0;
  openedWorld_ = s_.store ? s_.store->GetInt("world", 0) : 0;
}

void Runner::endLevel(bool won) {
  if (!balance_.is_open()) return;
  writeBalanceLine();
  // Held back, not written yet: coins banked after the end belong in the line. The stored level
  // counts from 0, so 1 is added; 1800 frames make a play_s of 30.
  ended_ = {{"level", openedLevel_ + 1},
            {"world", openedWorld_},
            {"won", won},
            {"play_s", static_cast<double>(stats_.frames - openedAt_) / 60.0},
            {"end_s", static_cast<double>(stats_.frames) / 60.0}};
  coinsAtEnd_ = s_.store ? s_.store->GetInt("coinsInGame", 0) : 0;
}

// The ended level's line, with the coins banked since its end and what the save owns.
void Runner::writeBalanceLine() {
  // A null ended_ means no line is waiting, so the several callers cannot write one twice.
  if (!balance_.is_open() || ended_.is_null()) return;
  const int coins = s_.store ? s_.store->GetInt("coinsInGame", 0) : 0;
  ended_["coins"] = coins;
  ended_["earned"] = coins - coinsAtEnd_;
  nlohmann::json owned = nlohmann::json::object();
  std::vector<const std::vector<eng::Ref<Skins>>*> lists;
  if (LevelProgression* lp = LevelProgression::instance.get()) lists = {&lp->characterSkins, &lp->elementSkins};
  if (ShipGenerator* sg = ShipGenerator::instance.get()) lists.push_back(&sg->gameSkins);
  for (const auto* list : lists)
    for (const auto& skin : *list)
      if (skin && s_.store && s_.store->GetInt(skin->skinName, 0) > 0)
        owned[skin->skinName] = s_.store->GetInt(skin->skinName, 0);
  ended_["owned"] = owned;
  balance_ << ended_.dump() << '\n';
  balance_.flush();
  ended_ = nullptr;
}

void Runner::watchLevel() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // Acts on the change of gameNotFinished, not on its value, so one end or start is counted once.
  if (levelOpen_ && !gm->gameNotFinished) {
    levelOpen_ = false;
    levelSince_ = stats_.frames;
    if (gm->levelWon())
      ++stats_.levelsWon;
    else
      ++stats_.levelsLost;
    endLevel(gm->levelWon());
    // The stored level is expected not to have moved yet at a win, hence the + 1: with
    // --until-level 10, a win at a stored 9 is enough.
    const bool reached = opts_.untilLevel >= 0 && gm->levelWon() && s_.store &&
                         s_.store->GetInt("level", 0) + 1 >= opts_.untilLevel;
    if ((reached || (opts_.levels >= 0 && stats_.levelsWon + stats_.levelsLost >= opts_.levels)) && endAfter_ < 0) {
      // A win advances the stored level 1.5 s of game time later (longer in slow motion): let it
      // land, within a bound.
      endAfter_ = stats_.frames + (gm->levelWon() ? 1200 : 1);
      // Lets frame see the win reach the store and stop before the 1200 frames are up.
      levelAtEnd_ = s_.store ? s_.store->GetInt("level", 0) : 0;
      wonLast_ = gm->levelWon();
    }
  } else if (!levelOpen_ && gm->gameNotFinished) {
    levelOpen_ = true;
    writeBalanceLine();
    openLevel();
  }
}

bool Runner::frame() {
  eng::Engine& e = *s_.engine;
  const long f = stats_.frames + 1;
  // Input goes in before the step under the same number f that the recorder uses after it, so a
  // recording plays back on the same frames.
  if (player_) player_->feed(f, e.input);
  if (bot_) bot_->drive(e, f);
  // The wall clock is read here only, for the report; the game never sees it.
  const auto t0 = std::chrono::steady_clock::now();
  e.step();
  const auto t1 = std::chrono::steady_clock::now();
  stats_.steps.add(static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count()));
  // Set before watchLevel, which dates level starts and ends by it.
  stats_.frames = f;
  const bool down = e.input.GetMouseButton();
  if (down && !wasDown_) recorder_.down(f, e.input.mousePosition().x, e.input.mousePosition().y);
  if (!down && wasDown_) recorder_.up(f);
  for (const auto& p : e.input.buttonPresses()) recorder_.press(f, p);
  wasDown_ = down;
  watchLevel();
  if (f == opts_.dumpStateAt && !opts_.dumpState.empty()) {
    dumped_ = true;
    nlohmann::json j = GameState(s_);
    if (addToSnapshot) addToSnapshot(j);
    WriteJsonFile(opts_.dumpState, j, dumpError_);
  }
  if (opts_.frames >= 0 && f >= opts_.frames) return false;
  // Off once endAfter_ is set, so the wait after the last level is not taken for a stall.
  if ((opts_.levels >= 0 || opts_.untilLevel >= 0) && endAfter_ < 0 && f - levelSince_ >= opts_.maxFrames) {
    stats_.stalled = true;
    return false;
  }
  if (endAfter_ >= 0 && (f >= endAfter_ || (wonLast_ && s_.store && s_.store->GetInt("level", 0) != levelAtEnd_)))
    return false;
  return true;
}

bool Runner::save(std::string& error) const {
  // A snapshot that failed in frame did not stop the run; its error comes out here.
  if (!dumpError_.empty()) {
    error = dumpError_;
    return false;
  }
  return opts_.record.empty() || recorder_.save(opts_.record, error);
}

nlohmann::json ReportJson(const GameSession& s, const RunStats& st, double wallSeconds) {
  nlohmann::json j;
  j["levels_won"] = st.levelsWon;
  j["levels_lost"] = st.levelsLost;
  // Counted from 0 as stored, unlike the level in the balance log.
  j["level"] = s.store ? s.store->GetInt("level", 0) : 0;
  j["world"] = s.store ? s.store->GetInt("world", 0) : 0;
  j["coins"] = s.store ? s.store->GetInt("coinsInGame", 0) : 0;
  j["unsaved_changes"] = s.store ? s.store->unsavedChanges() : 0;
  j["frames"] = st.frames;
  j["game_seconds"] = s.engine->time.time;
  j["wall_seconds"] = wallSeconds;
  j["frame_us_p50"] = st.steps.percentile(0.50);
  j["frame_us_p99"] = st.steps.percentile(0.99);
  return j;
}

}  // namespace app
