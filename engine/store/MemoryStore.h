/*
 * Holds the values in a map that lasts as long as the object. commitFrame and checkpoint just
 * count their calls, so a caller can check how often each came; flush does nothing and is not
 * counted.
 */
#pragma once
// The store in memory only, for tests and tools.
#include <map>

#include "engine/store/KeyValueStore.h"

namespace eng {

class MemoryStore final : public KeyValueStore {
 public:
  int GetInt(const std::string& key, int def = 0) const override;
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteAll() override;
  void commitFrame() override { ++commits_; }
  void flush() override {}
  void checkpoint() override { ++checkpoints_; }
  std::vector<std::pair<std::string, int>> entries() const override;

  int commits() const { return commits_; }
  int checkpoints() const { return checkpoints_; }

 private:
  std::map<std::string, int, std::less<>> values_;
  // DeleteAll leaves both counters as they are.
  int commits_ = 0;
  int checkpoints_ = 0;
};

}  // namespace eng
