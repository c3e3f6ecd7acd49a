#pragma once
// App analytics: named events with ordered int or string parameters, sent when flushed.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using LogSink = std::function<void(const std::string&)>;

struct AnalyticsParam {
  std::string name;
  std::variant<int, std::string> value;
  bool operator==(const AnalyticsParam&) const = default;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParam> params;  // in the order they were added

  AnalyticsEvent& add(std::string key, int value) {
    params.push_back({std::move(key), value});
    return *this;
  }
  AnalyticsEvent& add(std::string key, std::string value) {
    params.push_back({std::move(key), std::move(value)});
    return *this;
  }
  AnalyticsEvent& add(std::string key, const char* value) { return add(std::move(key), std::string(value)); }
  bool operator==(const AnalyticsEvent&) const = default;
};

// {"event":"name","params":{"k":1,"s":"text"}} on one line, parameters in their order.
std::string toJsonLine(const AnalyticsEvent& event);
// A JSON string literal, quotes included; invalid UTF-8 becomes U+FFFD.
std::string jsonQuote(const std::string& text);

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void logEvent(const AnalyticsEvent& event) = 0;
  // Sends what has been logged so far, now.
  virtual void flush() = 0;
  // Bounds a log kept on this device to about this many bytes (0: no bound).
  virtual void setLogLimit(long bytes) { (void)bytes; }
};

// Appends one JSON line per event to analytics.jsonl in the data directory. With a limit, a
// file that would grow past it becomes analytics.jsonl.1 (replacing the older one) and a new
// file starts.
class LocalAnalytics final : public Analytics {
 public:
  static constexpr const char* FileName = "analytics.jsonl";
  static constexpr const char* OlderFileName = "analytics.jsonl.1";

  struct OpenResult {
    std::unique_ptr<LocalAnalytics> analytics;  // null on failure
    std::string error;
    explicit operator bool() const { return analytics != nullptr; }
  };
  static OpenResult open(const std::string& dataDir, LogSink log = {});

  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  void logEvent(const AnalyticsEvent& event) override;
  void flush() override;
  void setLogLimit(long bytes) override { limit_ = bytes > 0 ? bytes : 0; }
  const std::string& path() const { return path_; }

 private:
  LocalAnalytics(std::FILE* file, std::string path, LogSink log);
  void rotate();
  std::FILE* file_;  // null once a rotation could not open a new file
  std::string path_;
  LogSink log_;
  long size_ = 0;
  long limit_ = 0;
  bool failing_ = false;
};

class RecordingAnalytics final : public Analytics {
 public:
  void logEvent(const AnalyticsEvent& event) override { events_.push_back(event); }
  void flush() override { flushed_ = events_.size(); }
  void setLogLimit(long bytes) override { logLimit_ = bytes; }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  long logLimit() const { return logLimit_; }
  // How many of the events had been flushed at the last flush.
  std::size_t flushed() const { return flushed_; }
  void clear() {
    events_.clear();
    flushed_ = 0;
  }

 private:
  std::vector<AnalyticsEvent> events_;
  std::size_t flushed_ = 0;
  long logLimit_ = 0;
};

}  // namespace eng
