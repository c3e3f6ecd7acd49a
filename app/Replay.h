#pragma once
// Replay files: a first line "seed S", then one event a line in frame order:
//   F down X Y   (the pointer goes down at reference-screen point X,Y)
//   F up
//   F press PATH (a click on the button at that object path)
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace app {

struct ReplayEvent {
  enum Kind { Down, Up, Press } kind = Up;
  long frame = 0;
  float x = 0, y = 0;
  std::string path;
};

struct Replay {
  uint64_t seed = 1;
  std::vector<ReplayEvent> events;
};

// Larger replays are refused before they are read (a long recorded session is a few MiB).
constexpr size_t kMaxReplayBytes = size_t{32} << 20;
constexpr size_t kMaxReplayEvents = 1'000'000;

// On a malformed file, error is one line "FILE:LINE: problem" (a file that cannot be read:
// "FILE: why"), with control characters from the file escaped.
std::optional<Replay> ParseReplay(const std::string& text, const std::string& file, std::string& error);
std::optional<Replay> LoadReplay(const std::string& file, std::string& error);

// Feeds the events of one frame into the input, in order.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(const Replay& r) : replay_(r) {}
  void feed(long frame, eng::Input& input);
  bool finished() const { return next_ >= replay_.events.size(); }

 private:
  const Replay& replay_;
  size_t next_ = 0;
};

// Whether a recording can be written to file, found before the play rather than after it: a file
// in a folder that takes it, not a directory or a pseudo file. Leaves an existing file as it was.
bool CanWriteReplay(const std::string& file, std::string& why);

// Writes what the input did, frame by frame, in the same format.
class ReplayRecorder {
 public:
  void start(uint64_t seed) { text_ = "seed " + std::to_string(seed) + "\n"; }
  void down(long frame, float x, float y);
  void up(long frame);
  void press(long frame, const std::string& path);
  bool save(const std::string& file, std::string& error) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace app
