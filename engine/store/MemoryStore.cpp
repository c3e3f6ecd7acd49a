/*
 * Serves reads and writes from one sorted map, so entries can copy it straight out in the key
 * order the interface promises. A missing key reads as the caller's default and is not added.
 */
#include "engine/store/MemoryStore.h"

namespace eng {

int MemoryStore::GetInt(const std::string& key, int def) const {
  const auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

void MemoryStore::SetInt(const std::string& key, int value) { values_[key] = value; }

bool MemoryStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void MemoryStore::DeleteAll() { values_.clear(); }

std::vector<std::pair<std::string, int>> MemoryStore::entries() const {
  return {values_.begin(), values_.end()};
}

}  // namespace eng
