#pragma once
// The persistent key-value store of integers under string keys that holds all progress and
// settings. Writes are visible to the next read at once; a back end that persists them does so
// at commitFrame, which the engine calls once at the end of every frame.
#include <string>
#include <utility>
#include <vector>

namespace eng {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual int GetInt(const std::string& key, int def = 0) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteAll() = 0;

  // Persists the writes of the frame that ends, as one unit.
  virtual void commitFrame() = 0;
  // Persists everything now (pause, shutdown).
  virtual void flush() = 0;
  // A level's end: once this frame has committed, what is stored survives a power cut, and the
  // journal is folded into the file (in the background where it can be), so that it stays short.
  virtual void checkpoint() {}

  // Changes that could not be persisted so far (0 for a store that keeps nothing on disk).
  virtual int unsavedChanges() const { return 0; }

  // Every key with its value, in byte order of the keys.
  virtual std::vector<std::pair<std::string, int>> entries() const = 0;
};

}  // namespace eng
