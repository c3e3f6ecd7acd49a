#pragma once
// The store on disk: prefs.sqlite3 in the data directory, table prefs(key, value), WAL journal.
// Reads come from a cache loaded at open; the writes of one frame commit as one transaction at
// commitFrame, so a crash loses at most the frame in progress and never half of one.
// A damaged file found at open is moved aside and the last good backup (prefs.sqlite3.bak) is
// restored, with one line to the log; nothing is deleted.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

using LogSink = std::function<void(const std::string&)>;

class SqliteStore;

struct SqliteStoreOptions {
  LogSink log;  // empty: stderr
  // Real time for spacing backups; empty: the steady clock. Not game time.
  std::function<std::chrono::steady_clock::time_point()> clock;
  std::chrono::seconds backupInterval{60};
  int busyTimeoutMs = 2000;  // how long a commit waits for another process's lock
};

struct SqliteStoreOpenResult {
  std::unique_ptr<SqliteStore> store;  // null on failure
  std::string error;                   // why it failed
  explicit operator bool() const { return store != nullptr; }
};

class SqliteStore final : public KeyValueStore {
 public:
  static constexpr const char* FileName = "prefs.sqlite3";

  static SqliteStoreOpenResult open(const std::string& dataDir, SqliteStoreOptions options = {});

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(const std::string& key, int def = 0) const override;
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteAll() override;
  void commitFrame() override;
  void flush() override;
  std::vector<std::pair<std::string, int>> entries() const override;

  const std::string& path() const { return path_; }
  std::string backupPath() const { return path_ + ".bak"; }
  // False while the last commit failed; the writes stay pending and are retried every frame.
  bool healthy() const { return !failing_; }

 private:
  SqliteStore(sqlite3* db, std::string path, SqliteStoreOptions options);
  bool prepare(std::string& error);
  bool load(std::string& error);
  bool commit();
  bool writeBackup();
  void log(const std::string& line) const;
  std::chrono::steady_clock::time_point now() const;

  sqlite3* db_ = nullptr;
  std::string path_;
  SqliteStoreOptions options_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;

  std::map<std::string, int, std::less<>> cache_;
  std::set<std::string, std::less<>> dirty_;
  bool wipe_ = false;     // DeleteAll pending
  bool failing_ = false;  // last commit failed (logged once)
  bool backupStale_ = false;
  bool backedUp_ = false;
  std::chrono::steady_clock::time_point lastBackup_{};
};

}  // namespace eng
