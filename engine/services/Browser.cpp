/*
 * Decides which addresses may be opened and passes those on. LocalBrowser takes either a bare
 * local page name or a web address, turns the page into a file address when it has a root, and
 * calls its opener; RecordingBrowser applies the same two checks but just keeps lists. Refusals go
 * through refuse, which logs a shortened, printable form of the address.
 */
#include "engine/services/Browser.h"

#include <cstdio>

namespace eng {
namespace {

// Only s is folded to lower case, so prefix must be given in lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= s.size()) return false;
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

LogSink orStderr(LogSink log) {
  if (log) return log;
  return [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

// The address as it can be shown in one log line.
std::string printable(const std::string& url) {
  std::string out;
  for (const char c : url.substr(0, 200)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char buf[8];
      // A newline comes out as the four characters \x0a, so it cannot break the log line.
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return url.size() > 200 ? out + "..." : out;
}

bool refuse(const LogSink& log, const std::string& url) {
  log("browser: refused to open \"" + printable(url) + "\": only http and https addresses are opened");
  return false;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
  size_t rest;
  if (startsWithNoCase(url, "http://"))
    rest = 7;
  else if (startsWithNoCase(url, "https://"))
    rest = 8;
  else
    return false;
  if (url.size() > 2048) return false;
  // Nothing a command line or a quoted argument could take as its own.
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // The comparison is unsigned, so bytes from 0x80 up pass rather than counting as negative
    // control characters.
    if (u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>') return false;
  }
  // A host must follow the scheme.
  const size_t hostEnd = url.find_first_of("/?#", rest);
  const size_t hostSize = (hostEnd == std::string::npos ? url.size() : hostEnd) - rest;
  return hostSize > 0 && url[rest] != '@' && url[rest] != ':';
}

std::string fileUrl(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      // The high four bits come first: a space, 0x20, becomes %20.
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

bool isLocalPage(const std::string& name) {
  constexpr size_t ext = 5;  // ".html"
  // A bare ".html" has no stem and is refused. The loop then checks the stem, where a dot is not
  // allowed, so "a.b.html" fails too.
  if (name.size() <= ext || name.compare(name.size() - ext, ext, ".html") != 0) return false;
  for (size_t i = 0; i < name.size() - ext; ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  }
  return true;
}

LocalBrowser::LocalBrowser(Opener opener, LogSink log, std::string pageRoot)
    : opener_(std::move(opener)), pageRoot_(std::move(pageRoot)), log_(orStderr(std::move(log))) {}

bool LocalBrowser::openURL(const std::string& page) {
  const bool local = isLocalPage(page);
  if (!local && !isOpenableUrl(page)) return refuse(log_, page);
  // Without a root the bare page name goes to the opener unchanged.
  const std::string url = local && !pageRoot_.empty() ? fileUrl(pageRoot_ + "/" + page) : page;
  if (!opener_) {
    log_("browser: no browser to open " + url);
    return false;
  }
  if (opener_(url)) return true;
  log_("browser: the system could not open " + url);
  return false;
}

RecordingBrowser::RecordingBrowser(LogSink log) : log_(orStderr(std::move(log))) {}

bool RecordingBrowser::openURL(const std::string& url) {
  if (!isOpenableUrl(url) && !isLocalPage(url)) {
    refused_.push_back(url);
    return refuse(log_, url);
  }
  // Keeps the argument as given: a local page stays a bare name, not a file address.
  opened_.push_back(url);
  return true;
}

}  // namespace eng
