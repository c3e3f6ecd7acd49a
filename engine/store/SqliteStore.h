#pragma once
// The store on disk: prefs.sqlite3 in the data directory, table prefs(key, value), WAL journal.
// Reads come from a cache loaded at open; the writes of one frame commit as one transaction at
// commitFrame, so a crash loses at most the frame in progress and never half of one.
// Only one process uses a data directory at a time (it holds a lock on it while open).
// A damaged file found at open is moved aside and the newest good backup (prefs.sqlite3.bak,
// then the generation before it, prefs.sqlite3.bak.1) is restored, with one line to the log;
// nothing is deleted. Emptying a store that holds keys copies them aside first (.wiped-N).
// A file that reads well but cannot be written, or whose rows no longer match their checksum, is
// damaged too; so is one holding less progress than a backup without having been emptied.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

using LogSink = std::function<void(const std::string&)>;

class SqliteStore;

using StoreRows = std::map<std::string, int, std::less<>>;
// How far a player has come, compared element by element (most significant first).
using ProgressOf = std::function<std::vector<long long>(const StoreRows&)>;

struct SqliteStoreOptions {
  LogSink log;  // empty: stderr
  // Real time for spacing backups; empty: the steady clock. Not game time.
  std::function<std::chrono::steady_clock::time_point()> clock;
  std::chrono::seconds backupInterval{60};
  int busyTimeoutMs = 2000;  // how long a commit waits for another connection's lock
  // Empty: backups are never compared with the store.
  ProgressOf progress;
};

struct SqliteStoreOpenResult {
  std::unique_ptr<SqliteStore> store;  // null on failure
  std::string error;                   // why it failed
  bool busy = false;                   // another process holds the data directory
  explicit operator bool() const { return store != nullptr; }
};

class SqliteStore final : public KeyValueStore {
 public:
  static constexpr const char* FileName = "prefs.sqlite3";
  // The journal is checkpointed past this many pages, and cut back to this size after that.
  // Where threads are at hand, a second connection folds it in the background from half that
  // length and at a level's end (which the frame makes durable with one sync of the log), so a
  // frame seldom waits for the checkpoint's syncs; past the full length the frame still does it
  // itself.
  static constexpr int WalAutoCheckpointPages = 32;
  static constexpr long JournalSizeLimit = 128 * 1024;
  // Rows of the store's own beside the game's keys (never seen through entries()): a checksum of
  // the other rows, and the mark that the game emptied the store (so it may hold less than its
  // backups). Older saves lack both and gain the checksum at their first open.
  static constexpr const char* ChecksumKey = "\x01" "checksum";
  static constexpr const char* EmptiedKey = "\x01" "emptied";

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
  void checkpoint() override { checkpointDue_ = true; }
  std::vector<std::pair<std::string, int>> entries() const override;

  const std::string& path() const { return path_; }
  std::string backupPath() const { return path_ + ".bak"; }
  // False while the last commit failed (the writes stay pending and are retried every frame)
  // and in a read-only data directory.
  bool healthy() const { return !failing_ && !readOnly_; }
  // The data directory cannot be written: the game plays on, nothing is saved.
  bool readOnly() const { return readOnly_; }
  // Keys changed in this session whose values are not on disk (failing commits, read-only).
  int unsavedChanges() const override { return static_cast<int>(dirty_.size()) + (wipe_ ? 1 : 0); }

 private:
  SqliteStore(sqlite3* db, int lockFd, std::string path, SqliteStoreOptions options);
  bool prepare(std::string& error);
  bool commit();
  int write();
  bool truncateJournal();
  bool syncJournal();
  bool writeBackup();
  bool keepWipedCopy();
  bool backupsHoldMore(std::string& which) const;
  void log(const std::string& line) const;
  std::chrono::steady_clock::time_point now() const;
  static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);

  sqlite3* db_ = nullptr;  // null when read-only
  int lockFd_ = -1;
  std::string path_;
  SqliteStoreOptions options_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  sqlite3_stmt* unset_ = nullptr;

  StoreRows cache_;
  std::set<std::string, std::less<>> dirty_;
  bool wipe_ = false;     // DeleteAll pending
  // The file holds keys: only then is a copy kept before emptying (a first start has nothing).
  bool keysOnDisk_ = false;
  bool failing_ = false;  // last commit failed (logged once)
  bool readOnly_ = false;
  bool checkpointDue_ = false;  // a level's end: durable at once, the log folded in
  bool unsynced_ = false;       // commits in the log since its last sync
  // Written to since it was opened or emptied; only such a store replaces a backup.
  bool playedIn_ = false;
  bool backupStale_ = false;
  bool backedUp_ = false;  // a backup has been written in this session (the older one rotated)
  bool emptied_ = false;   // the EmptiedKey row is (to be) on disk
  bool ownDirty_ = false;  // the store's own rows are to be written (a save from before them)
  bool keptBackups_ = false;
  bool backupFailing_ = false;  // the last backup attempt failed (logged once)  // said once that the backups hold more than the store
  std::chrono::steady_clock::time_point lastBackup_{};
  class Checkpointer;
  std::unique_ptr<Checkpointer> checkpointer_;  // null: checkpoints happen in the frame
};

}  // namespace eng
