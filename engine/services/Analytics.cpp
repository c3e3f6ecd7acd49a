/*
 * Turns each event into one JSON line and appends it to a file through a buffered stream. logEvent
 * builds the line, has rotate start a new file first if the line would pass the limit, then writes
 * it; flush hands the buffer to the system and reports trouble. These share size_, the running
 * byte count the limit is checked against, and file_, which when null makes logging and flushing
 * do nothing.
 */
#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 if none starts there.
size_t utf8Length(const std::string& s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n;
  unsigned min;
  unsigned cp;
  if (c < 0x80) return 1;
  // The lead byte gives the length, its payload bits and the smallest code point that needs that
  // length. E2 82 AC starts with cp 2, then becomes 0x82 and 0x20AC, above the minimum 0x800.
  if ((c & 0xe0) == 0xc0) { n = 2; min = 0x80; cp = c & 0x1f; }
  else if ((c & 0xf0) == 0xe0) { n = 3; min = 0x800; cp = c & 0x0f; }
  else if ((c & 0xf8) == 0xf0) { n = 4; min = 0x10000; cp = c & 0x07; }
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3f);
  }
  // Refuses overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values past the
  // Unicode range.
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return n;
}

}  // namespace

std::string jsonQuote(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else if (c >= 0x80) {
          const size_t n = utf8Length(text, i);
          if (n == 0) {
            out += "\xef\xbf\xbd";  // U+FFFD for a byte that is not UTF-8
            // Steps over one byte only, so a good character right after a broken lead byte is
            // kept.
            ++i;
          } else {
            out.append(text, i, n);
            i += n;
          }
          // Continues the for loop, not the switch: i has already moved, and the ++i below would
          // skip a byte.
          continue;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
  return out;
}

std::string toJsonLine(const AnalyticsEvent& event) {
  std::string out = "{\"event\":" + jsonQuote(event.name) + ",\"params\":{";
  bool first = true;
  for (const auto& p : event.params) {
    if (!first) out += ',';
    first = false;
    out += jsonQuote(p.name);
    out += ':';
    if (const int* i = std::get_if<int>(&p.value))
      out += std::to_string(*i);
    else
      out += jsonQuote(std::get<std::string>(p.value));
  }
  out += "}}";
  return out;
}

LocalAnalytics::OpenResult LocalAnalytics::open(const std::string& dataDir, LogSink log) {
  OpenResult result;
  if (!log) log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  std::string dir = dataDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty()) {
    result.error = "analytics: no data directory given";
    return result;
  }
  std::string path = dir + "/" + FileName;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
  if (!file) {
    // The error text is taken before close, which may change errno.
    result.error = "analytics: cannot open " + path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return result;
  }
  result.analytics.reset(new LocalAnalytics(file, std::move(path), std::move(log)));
  return result;
}

LocalAnalytics::LocalAnalytics(std::FILE* file, std::string path, LogSink log)
    : file_(file), path_(std::move(path)), log_(std::move(log)) {
  struct stat st;
  // Counts what earlier runs left in the file, so the limit spans sessions.
  if (::fstat(::fileno(file_), &st) == 0) size_ = static_cast<long>(st.st_size);
}

LocalAnalytics::~LocalAnalytics() {
  flush();
  if (file_) std::fclose(file_);
}

void LocalAnalytics::logEvent(const AnalyticsEvent& event) {
  const std::string line = toJsonLine(event) + "\n";
  // With a limit of 100 and 90 bytes held, a 20-byte line rotates first, while a 10-byte one still
  // fits. An empty file is never rotated, so a line longer than the limit is written whole.
  if (limit_ > 0 && size_ > 0 && size_ + static_cast<long>(line.size()) > limit_) rotate();
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  size_ += static_cast<long>(line.size());
}

void LocalAnalytics::rotate() {
  std::fflush(file_);
  std::fclose(file_);
  file_ = nullptr;
  const std::string older = path_ + ".1";  // OlderFileName beside FileName
  if (::rename(path_.c_str(), older.c_str()) != 0)
    log_("analytics: cannot move " + path_ + " to " + older + ": " + std::strerror(errno) + "; starting it anew");
  // O_TRUNC matters when the rename failed: the old content is still at this path and is dropped
  // here.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  file_ = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
  if (!file_) {
    if (fd >= 0) ::close(fd);
    log_("analytics: cannot open " + path_ + ": " + std::strerror(errno) + "; events are not kept");
  }
  // Zeroed even when no file could be opened: logEvent's size_ > 0 test then keeps rotate from
  // being called with a null file_.
  size_ = 0;
}

void LocalAnalytics::flush() {
  if (!file_) return;
  const bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  // Logged once per run of failures; a flush that succeeds resets failing_, so a later failure is
  // logged again.
  if (!ok && !failing_) log_("analytics: cannot write " + path_ + ": " + std::strerror(errno));
  if (!ok) std::clearerr(file_);
  failing_ = !ok;
}

}  // namespace eng
