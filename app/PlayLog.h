#pragma once
// What played, kept small for the state snapshot: a count per name since the start and the last
// few events. Off unless a snapshot needs it, so a long session keeps nothing.
#include <cstddef>
#include <deque>
#include <map>
#include <string>

namespace app {

template <class Event>
class PlayLog {
 public:
  static constexpr size_t Keep = 64;

  bool enabled = false;

  void add(const std::string& name, const Event& e) {
    if (!enabled) return;
    ++counts_[name];
    ++total_;
    if (recent_.size() == Keep) recent_.pop_front();
    recent_.push_back(e);
  }
  int count(const std::string& name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
  }
  long total() const { return total_; }
  const std::map<std::string, int>& counts() const { return counts_; }
  // The last Keep events, oldest first.
  const std::deque<Event>& recent() const { return recent_; }

 private:
  std::map<std::string, int> counts_;
  std::deque<Event> recent_;
  long total_ = 0;
};

}  // namespace app
