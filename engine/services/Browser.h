#pragma once
// Opens a web page in the system browser. Only plain http and https addresses get through;
// the opening itself is the front end's (never a shell).
#include <functional>
#include <string>
#include <vector>

namespace eng {

using LogSink = std::function<void(const std::string&)>;

// True for an http:// or https:// address (scheme in any case) with a host, at most 2,048 bytes,
// and no spaces, control characters, quotes, backslashes or angle brackets anywhere. The one
// filter of every place that opens an address.
bool isOpenableUrl(const std::string& url);
// The file:// address of an absolute path, every byte but unreserved ones and '/' percent-encoded
// (a '#', '?' or space in an install path would otherwise point elsewhere).
std::string fileUrl(const std::string& path);
// A page shipped with the game, named by its bare file name: letters, digits, '-', '_' and one
// ".html" at the end (no folders, so it cannot leave the game's data).
bool isLocalPage(const std::string& name);

class Browser {
 public:
  virtual ~Browser() = default;
  // False when refused (logged) or when the platform could not open it.
  virtual bool openURL(const std::string& url) = 0;
};

class LocalBrowser final : public Browser {
 public:
  using Opener = std::function<bool(const std::string&)>;
  // pageRoot: the folder of the pages shipped with the game; a local page opens as a file://
  // address there (with no root, its bare name goes to the opener, which may resolve it).
  explicit LocalBrowser(Opener opener, LogSink log = {}, std::string pageRoot = {});
  bool openURL(const std::string& url) override;

 private:
  Opener opener_;
  std::string pageRoot_;
  LogSink log_;
};

// Applies the same filter; keeps what it would have opened.
class RecordingBrowser final : public Browser {
 public:
  explicit RecordingBrowser(LogSink log = {});
  bool openURL(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }
  const std::vector<std::string>& refused() const { return refused_; }

 private:
  LogSink log_;
  std::vector<std::string> opened_;
  std::vector<std::string> refused_;
};

}  // namespace eng
