#include "app/Replay.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace app {

namespace {

bool parseLong(const std::string& s, long& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stol(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size() && out >= 0;
}

bool parseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stof(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size();
}

std::string fmt(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}

}  // namespace

std::optional<Replay> ParseReplay(const std::string& text, const std::string& file, std::string& error) {
  Replay r;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  bool seedSeen = false;
  long lastFrame = 0;
  auto fail = [&](const std::string& what) {
    error = file + ":" + std::to_string(n) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    std::vector<std::string> w;
    for (std::string t; ls >> t;) w.push_back(t);
    if (w.empty() || w[0][0] == '#') continue;
    if (!seedSeen) {
      long s;
      if (w.size() != 2 || w[0] != "seed" || !parseLong(w[1], s)) return fail("expected \"seed S\" as the first line");
      r.seed = static_cast<uint64_t>(s);
      seedSeen = true;
      continue;
    }
    ReplayEvent e;
    e.kind = ReplayEvent::Up;
    e.frame = 0;
    if (!parseLong(w[0], e.frame)) return fail("expected a frame number, got \"" + w[0] + "\"");
    if (e.frame < lastFrame) return fail("frame " + w[0] + " comes before frame " + std::to_string(lastFrame));
    if (w.size() < 2) return fail("missing event after the frame number");
    if (w[1] == "down") {
      if (w.size() != 4 || !parseFloat(w[2], e.x) || !parseFloat(w[3], e.y))
        return fail("expected \"F down X Y\"");
      e.kind = ReplayEvent::Down;
    } else if (w[1] == "up") {
      if (w.size() != 2) return fail("expected \"F up\"");
      e.kind = ReplayEvent::Up;
    } else if (w[1] == "press") {
      if (w.size() != 3) return fail("expected \"F press PATH\"");
      e.kind = ReplayEvent::Press;
      e.path = w[2];
    } else {
      return fail("unknown event \"" + w[1] + "\" (down, up or press)");
    }
    lastFrame = e.frame;
    r.events.push_back(std::move(e));
  }
  if (!seedSeen) {
    n = 1;
    return fail("expected \"seed S\" as the first line");
  }
  return r;
}

std::optional<Replay> LoadReplay(const std::string& file, std::string& error) {
  std::ifstream f(file, std::ios::binary);
  if (!f) {
    error = file + ": cannot read the replay file";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return ParseReplay(ss.str(), file, error);
}

void ReplayPlayer::feed(long frame, eng::Input& input) {
  while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame) {
    const ReplayEvent& e = replay_.events[next_++];
    switch (e.kind) {
      case ReplayEvent::Down: input.setPointer(true, {e.x, e.y}); break;
      case ReplayEvent::Up: input.setPointer(false); break;
      case ReplayEvent::Press: input.pressButton(e.path); break;
    }
  }
}

void ReplayRecorder::down(long frame, float x, float y) {
  text_ += std::to_string(frame) + " down " + fmt(x) + " " + fmt(y) + "\n";
}
void ReplayRecorder::up(long frame) { text_ += std::to_string(frame) + " up\n"; }
void ReplayRecorder::press(long frame, const std::string& path) {
  text_ += std::to_string(frame) + " press " + path + "\n";
}

bool ReplayRecorder::save(const std::string& file, std::string& error) const {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f || !(f << text_)) {
    error = file + ": cannot write the replay file";
    return false;
  }
  return true;
}

}  // namespace app
