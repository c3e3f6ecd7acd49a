/*
 * Reads, plays back, records and writes replay files. LoadReplay reads the text and ParseReplay
 * checks it line by line into a Replay; ReplayPlayer then hands its events to the input as their
 * frames come up, while ReplayRecorder gathers lines in memory and writes them in one go at save.
 * The recorder writes the form the parser reads, so a change to one side needs the other.
 * CanWriteReplay tries the target early, because the recorder does not touch it until save.
 */
#include "app/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include "engine/data/TextFile.h"
#include "engine/text/OneLine.h"
#include "engine/text/ParseWhole.h"

namespace app {

namespace {

// A finite decimal number. strtof rather than from_chars: the web build's library has no
// floating-point from_chars.
bool parseFloat(std::string_view s, float& out) {
  // The limit of 64 leaves room for the terminator in buf, which strtof needs and a string_view
  // lacks. The character test keeps out forms strtof would take, such as "inf", "nan", hexadecimal
  // and leading blanks.
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
  char buf[65];
  std::memcpy(buf, s.data(), s.size());
  buf[s.size()] = '\0';
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  const float v = std::strtof(buf, &end);
  if (end != buf + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string fmt(float v) {
  char b[32];
  // %g keeps six significant digits, so 123.4567 is written as 123.457; its exponent form is one
  // parseFloat accepts.
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}

// A carriage return counts as blank, so lines ending in CR LF parse the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words of one line, split at blanks.
void words(std::string_view line, std::vector<std::string_view>& out) {
  // The views point into line, so they last only as long as the text behind it.
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
}

}  // namespace

std::optional<Replay> ParseReplay(const std::string& text, const std::string& file, std::string& error) {
  Replay r;
  long n = 0;
  bool seedSeen = false;
  long lastFrame = 0;
  auto fail = [&](const std::string& what) {
    error = eng::oneLine(file + ":" + std::to_string(n) + ": " + what);
    return std::nullopt;
  };
  if (text.size() > kMaxReplayBytes) {
    error = eng::oneLine(file + ": is larger than " + std::to_string(kMaxReplayBytes >> 20) +
                         " MiB, more than any recording");
    return std::nullopt;
  }
  std::vector<std::string_view> w;
  const std::string_view all(text);
  for (size_t pos = 0; pos < all.size();) {
    size_t eol = all.find('\n', pos);
    if (eol == std::string_view::npos) eol = all.size();
    const std::string_view line = all.substr(pos, eol - pos);
    pos = eol + 1;
    ++n;
    if (line.find('\0') != std::string_view::npos) return fail("a NUL byte; a replay is text");
    words(line, w);
    if (w.empty() || w[0][0] == '#') continue;
    if (!seedSeen) {
      if (w.size() != 2 || w[0] != "seed" || !eng::parseWhole(w[1], r.seed)) return fail("expected \"seed S\" as the first line");
      seedSeen = true;
      continue;
    }
    ReplayEvent e;
    e.kind = ReplayEvent::Up;
    e.frame = 0;
    if (!eng::parseWhole(w[0], e.frame)) return fail("expected a frame number, got \"" + std::string(w[0]) + "\"");
    // Equal frames are allowed, so a down and an up can share one; with lastFrame starting at 0,
    // negative frames are refused too.
    if (e.frame < lastFrame)
      return fail("frame " + std::string(w[0]) + " comes before frame " + std::to_string(lastFrame));
    if (w.size() < 2) return fail("missing event after the frame number");
    if (w[1] == "down") {
      if (w.size() != 4 || !parseFloat(w[2], e.x) || !parseFloat(w[3], e.y)) return fail("expected \"F down X Y\"");
      e.kind = ReplayEvent::Down;
    } else if (w[1] == "up") {
      if (w.size() != 2) return fail("expected \"F up\"");
      e.kind = ReplayEvent::Up;
    } else if (w[1] == "press") {
      if (w.size() != 3) return fail("expected \"F press PATH\"");
      e.kind = ReplayEvent::Press;
      e.path = w[2];
    } else {
      return fail("unknown event \"" + std::string(w[1]) + "\" (down, up or press)");
    }
    lastFrame = e.frame;
    if (r.events.size() >= kMaxReplayEvents)
      return fail("more than " + std::to_string(kMaxReplayEvents) + " events, more than any recording");
    r.events.push_back(std::move(e));
  }
  if (!seedSeen) {
    n = 1;
    return fail("expected \"seed S\" as the first line");
  }
  return r;
}

std::optional<Replay> LoadReplay(const std::string& file, std::string& error) {
  std::string text;
  if (!eng::readTextFile(file, text, error, kMaxReplayBytes)) return std::nullopt;
  return ParseReplay(text, file, error);
}

void ReplayPlayer::feed(long frame, eng::Input& input) {
  // Takes late events as well: Runner counts frames from 1, so an event at frame 0 goes in before
  // the first step.
  while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame) {
    const ReplayEvent& e = replay_.events[next_++];
    switch (e.kind) {
      case ReplayEvent::Down: input.setPointer(true, {e.x, e.y}); break;
      case ReplayEvent::Up: input.setPointer(false); break;
      case ReplayEvent::Press: input.pressButton(e.path); break;
    }
  }
}

// Calls must come after start and in frame order, or the parser would refuse the file.
void ReplayRecorder::down(long frame, float x, float y) {
  text_ += std::to_string(frame) + " down " + fmt(x) + " " + fmt(y) + "\n";
}
void ReplayRecorder::up(long frame) { text_ += std::to_string(frame) + " up\n"; }
void ReplayRecorder::press(long frame, const std::string& path) {
  text_ += std::to_string(frame) + " press " + path + "\n";
}

bool ReplayRecorder::save(const std::string& file, std::string& error) const {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  // The bytes reach the file at close: a write that fails there is a lost recording too.
  if (f) f << text_;
  if (f) f.close();
  if (!f) {
    error = eng::oneLine(file) + ": cannot write the replay file";
    return false;
  }
  return true;
}

bool CanWriteReplay(const std::string& file, std::string& why) {
  const auto fail = [&](const std::string& what) {
    why = file + ": " + what;
    return false;
  };
  struct stat st {};
  const bool existed = ::stat(file.c_str(), &st) == 0;
  // Checked before the open, since opening a named pipe for writing can block until a reader
  // comes.
  if (existed && !S_ISREG(st.st_mode)) return fail("is not a plain file");
  // Without O_TRUNC an existing recording keeps its contents here; save truncates it later.
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return fail(std::string("cannot be written (") + std::strerror(errno) + ")");
  bool ok = true;
  // Kept as text at once, because close and unlink may change errno.
  std::string err;
  if (!existed || st.st_size == 0) {
    // Nothing in it to lose: one byte proves it takes writes (a pseudo file refuses them).
    ok = ::write(fd, "\n", 1) == 1 && ::ftruncate(fd, 0) == 0;
    if (!ok) err = std::strerror(errno);
  }
  ::close(fd);
  if (!existed) ::unlink(file.c_str());
  return ok || fail("cannot be written (" + err + ")");
}

}  // namespace app
