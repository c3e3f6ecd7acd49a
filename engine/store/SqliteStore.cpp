#include "engine/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/text/OneLine.h"

namespace eng {
namespace {

constexpr const char* SideFiles[] = {"-wal", "-shm", "-journal"};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string errnoText() { return std::strerror(errno); }

// Creates the file if needed with owner-only permissions, before SQLite ever opens it.
bool createPrivateFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + path + ": " + errnoText();
    return false;
  }
  ::close(fd);
  return true;
}

Db openDb(const std::string& path, int flags, std::string& error, int busyTimeoutMs = 2000) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    error = "cannot open " + path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    return nullptr;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, busyTimeoutMs);
  return db;
}

// Closes a connection without letting it checkpoint into a file we are about to move aside.
void closeUntouched(Db& db) {
  if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  db.reset();
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  error = msg ? msg : sqlite3_errmsg(db);
  sqlite3_free(msg);
  return false;
}

// The first text column of the first row of a one-statement query; false on error.
bool queryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return false;
  rc = sqlite3_step(s);
  out.clear();
  if (rc == SQLITE_ROW) {
    const auto* t = sqlite3_column_text(s, 0);
    if (t) out.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  const int frc = sqlite3_finalize(s);
  if (rc == SQLITE_OK) rc = frc;
  return rc == SQLITE_OK;
}

enum class Verdict { Ok, Damaged, Failed };
struct Inspection {
  Verdict verdict = Verdict::Ok;
  std::string why;
};

Inspection fromError(sqlite3* db, int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB: return {Verdict::Damaged, "not a database"};
    case SQLITE_CORRUPT: return {Verdict::Damaged, std::string("malformed: ") + sqlite3_errmsg(db)};
    default: return {Verdict::Failed, sqlite3_errmsg(db)};
  }
}

// Is this a sound prefs database? Damage is told apart from I/O trouble (busy, permissions),
// which must not make us move a good file aside.
Inspection inspect(sqlite3* db) {
  std::string text;
  int rc = SQLITE_OK;
  if (!queryText(db, "PRAGMA integrity_check(1)", text, rc)) return fromError(db, rc);
  if (text != "ok") {
    // The report spans lines and names the schema; the log wants one line.
    const std::string banner = "*** in database main ***";
    if (text.rfind(banner, 0) == 0) text.erase(0, banner.size());
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return {Verdict::Damaged, "integrity check failed: " + text};
  }

  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &s, nullptr);
  if (rc != SQLITE_OK) return fromError(db, rc);
  int columns = 0;
  bool keyOk = false, valueOk = false;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    ++columns;
    const auto col = [&](int i) {
      const auto* t = sqlite3_column_text(s, i);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    const std::string name = col(1);
    std::string type = col(2);
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "key" && type == "TEXT" && sqlite3_column_int(s, 5) == 1) keyOk = true;
    if (name == "value" && type == "INTEGER" && sqlite3_column_int(s, 3) == 1) valueOk = true;
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return fromError(db, rc);
  if (columns == 0) return {Verdict::Damaged, "the prefs table is missing"};
  if (columns != 2 || !keyOk || !valueOk) return {Verdict::Damaged, "the prefs table has the wrong columns"};

  if (!queryText(db,
                 "SELECT count(*) FROM prefs WHERE typeof(key) <> 'text' OR typeof(value) <> 'integer'"
                 " OR value < -2147483648 OR value > 2147483647",
                 text, rc))
    return fromError(db, rc);
  if (text != "0") return {Verdict::Damaged, text + " rows hold no text key or no 32-bit integer"};
  return {};
}

// Renames path and its side files to path.damaged-N (first N free for all of them).
bool moveAside(const std::string& path, std::string& movedTo, std::string& error) {
  for (int n = 1; n < 100000; ++n) {
    const std::string to = path + ".damaged-" + std::to_string(n);
    bool taken = exists(to);
    for (const char* side : SideFiles) taken = taken || exists(to + side);
    if (taken) continue;
    if (exists(path) && ::rename(path.c_str(), to.c_str()) != 0) {
      error = "cannot move " + path + " aside: " + errnoText();
      return false;
    }
    // A stale WAL left beside a new file would be replayed into it, so this must not fail quietly.
    for (const char* side : SideFiles) {
      if (exists(path + side) && ::rename((path + side).c_str(), (to + side).c_str()) != 0) {
        error = "cannot move " + path + side + " aside: " + errnoText();
        return false;
      }
    }
    movedTo = to;
    return true;
  }
  error = "no free name to move " + path + " aside";
  return false;
}

int countKeys(sqlite3* db) {
  std::string text;
  int rc = SQLITE_OK;
  return queryText(db, "SELECT count(*) FROM prefs", text, rc) ? std::atoi(text.c_str()) : 0;
}

// Copies src into the (empty) database dst.
bool copyDatabase(sqlite3* src, sqlite3* dst, std::string& error) {
  sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
  if (!b) {
    error = sqlite3_errmsg(dst);
    return false;
  }
  const int rc = sqlite3_backup_step(b, -1);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errstr(rc);
    return false;
  }
  return true;
}

int step(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return rc;
}

}  // namespace

SqliteStoreOpenResult SqliteStore::open(const std::string& dataDir, SqliteStoreOptions options) {
  SqliteStoreOpenResult result;
  const auto fail = [&](const std::string& why) {
    result.error = oneLine("store: " + why);
    return std::move(result);
  };
  if (!options.log)
    options.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  // SQLite's messages may quote a damaged file's own bytes: every line stays one line.
  options.log = [sink = std::move(options.log)](const std::string& line) { sink(oneLine(line)); };
  if (dataDir.empty()) return fail("no data directory given");

  struct stat st;
  if (::stat(dataDir.c_str(), &st) != 0) {
    if (errno != ENOENT || ::mkdir(dataDir.c_str(), 0700) != 0)
      return fail("cannot use data directory " + dataDir + ": " + errnoText());
  } else if (!S_ISDIR(st.st_mode)) {
    return fail(dataDir + " is not a directory");
  }
  if (::access(dataDir.c_str(), W_OK | X_OK) != 0)
    return fail("data directory " + dataDir + " is not writable: " + errnoText());

  std::string dir = dataDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const std::string path = dir + "/" + FileName;
  const std::string bak = path + ".bak";
  constexpr int rw = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  std::string error;
  std::string note;  // the one line that tells what recovery did
  Db db;
  bool existed = false;  // with a note: the file was damaged rather than missing

  if (::lstat(path.c_str(), &st) == 0) {
    existed = true;
    Inspection main;
    if (st.st_size == 0 && !exists(path + "-wal")) {
      main = {Verdict::Damaged, "the file is empty"};
    } else {
      db = openDb(path, rw, error, options.busyTimeoutMs);
      if (!db) return fail(error);
      main = inspect(db.get());
    }
    if (main.verdict == Verdict::Failed) return fail("cannot read " + path + ": " + main.why);
    if (main.verdict == Verdict::Damaged) {
      closeUntouched(db);
      std::string moved;
      if (!moveAside(path, moved, error)) return fail(path + " is damaged (" + main.why + ") and " + error);
      note = path + " is damaged (" + main.why + "); moved it to " + moved;
    }
  } else if (exists(bak)) {
    note = path + " is missing";
  }

  if (!note.empty()) {
    if (!exists(bak)) {
      note += "; no backup, starting with an empty store";
    } else {
      Db b = openDb(bak, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, error);
      if (!b) return fail(note + "; " + error);
      const Inspection backup = inspect(b.get());
      if (backup.verdict == Verdict::Failed)
        return fail(note + "; cannot read the backup " + bak + ": " + backup.why);
      if (backup.verdict == Verdict::Ok) {
        if (!createPrivateFile(path, error)) return fail(error);
        db = openDb(path, rw, error, options.busyTimeoutMs);
        if (!db || !copyDatabase(b.get(), db.get(), error))
          return fail(note + "; restoring the backup " + bak + " failed: " + error);
        note += "; restored " + std::to_string(countKeys(db.get())) + " keys from the backup " + bak;
      } else {
        closeUntouched(b);
        std::string moved;
        if (!moveAside(bak, moved, error)) return fail(note + "; " + error);
        note += "; the backup " + bak + (existed ? " is damaged too (" : " is damaged (") + backup.why +
                "), moved it to " + moved + "; starting with an empty store";
      }
    }
    options.log("store: " + note);
  }

  if (!db) {
    if (!createPrivateFile(path, error)) return fail(error);
    db = openDb(path, rw, error, options.busyTimeoutMs);
    if (!db) return fail(error);
  }

  std::string mode;
  int rc = SQLITE_OK;
  if (!queryText(db.get(), "PRAGMA journal_mode=WAL", mode, rc))
    return fail("cannot set up " + path + ": " + sqlite3_errmsg(db.get()));
  if (mode != "wal") options.log("store: " + path + " cannot use a write-ahead log; using " + mode);
  // WAL with NORMAL sync: a commit survives an app crash; flush checkpoints to make it durable.
  if (!exec(db.get(), "PRAGMA synchronous=NORMAL", error) ||
      !exec(db.get(), "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", error))
    return fail("cannot set up " + path + ": " + error);

  std::unique_ptr<SqliteStore> store(new SqliteStore(db.release(), path, std::move(options)));
  if (!store->prepare(error) || !store->load(error)) return fail("cannot read " + path + ": " + error);
  result.store = std::move(store);
  return result;
}

SqliteStore::SqliteStore(sqlite3* db, std::string path, SqliteStoreOptions options)
    : db_(db), path_(std::move(path)), options_(std::move(options)) {
  // The backup may be older than the file (a crash after the last one): refresh it at the next flush.
  backupStale_ = true;
}

SqliteStore::~SqliteStore() {
  flush();
  if (failing_)
    log("store: closing " + path_ + " with " + std::to_string(dirty_.size() + (wipe_ ? 1 : 0)) +
        " unsaved changes");
  for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, clear_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

bool SqliteStore::prepare(std::string& error) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
      {&clear_, "DELETE FROM prefs"},
  };
  for (const auto& [stmt, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

bool SqliteStore::load(std::string& error) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const auto n = static_cast<size_t>(sqlite3_column_bytes(s, 0));
    cache_.emplace(std::string(k ? k : "", n), sqlite3_column_int(s, 1));
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

int SqliteStore::GetInt(const std::string& key, int def) const {
  const auto it = cache_.find(key);
  return it == cache_.end() ? def : it->second;
}

void SqliteStore::SetInt(const std::string& key, int value) {
  const auto it = cache_.find(key);
  if (it == cache_.end()) {
    cache_.emplace(key, value);
  } else {
    if (it->second == value) return;
    it->second = value;
  }
  dirty_.insert(key);
}

bool SqliteStore::HasKey(const std::string& key) const { return cache_.find(key) != cache_.end(); }

void SqliteStore::DeleteAll() {
  cache_.clear();
  dirty_.clear();
  wipe_ = true;
}

std::vector<std::pair<std::string, int>> SqliteStore::entries() const { return {cache_.begin(), cache_.end()}; }

bool SqliteStore::commit() {
  if (dirty_.empty() && !wipe_) return false;
  int rc = step(begin_);
  if (rc == SQLITE_DONE && wipe_) rc = step(clear_);
  for (auto it = dirty_.begin(); rc == SQLITE_DONE && it != dirty_.end(); ++it) {
    sqlite3_bind_text(upsert_, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, cache_.find(*it)->second);
    rc = step(upsert_);
    sqlite3_clear_bindings(upsert_);
  }
  if (rc == SQLITE_DONE) rc = step(commit_);
  if (rc != SQLITE_DONE) {
    const std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) step(rollback_);
    // Keep the changes pending; they are retried at the next frame. Said once, not every frame.
    if (!failing_) log("store: cannot save to " + path_ + " (" + why + "); keeping the changes and retrying");
    failing_ = true;
    return false;
  }
  if (failing_) log("store: saving to " + path_ + " works again");
  failing_ = false;
  dirty_.clear();
  wipe_ = false;
  backupStale_ = true;
  return true;
}

void SqliteStore::commitFrame() {
  if (!commit()) return;
  if (!backedUp_ || now() - lastBackup_ >= options_.backupInterval) writeBackup();
}

void SqliteStore::flush() {
  commit();
  if (failing_) return;
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (backupStale_) writeBackup();
}

// Writes a complete copy beside the file, then renames it over the old backup, so a crash
// while writing never leaves a half backup.
bool SqliteStore::writeBackup() {
  lastBackup_ = now();
  backedUp_ = true;
  const std::string bak = backupPath();
  const std::string tmp = bak + "-tmp";
  ::unlink(tmp.c_str());
  ::unlink((tmp + "-journal").c_str());
  std::string error;
  bool ok = createPrivateFile(tmp, error);
  if (ok) {
    Db dst = openDb(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, error);
    ok = dst && copyDatabase(db_, dst.get(), error);
    // The copy carries the WAL flag of the source; a plain journal keeps the backup one file.
    ok = ok && exec(dst.get(), "PRAGMA journal_mode=DELETE", error);
  }
  if (ok && ::rename(tmp.c_str(), bak.c_str()) != 0) {
    error = errnoText();
    ok = false;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    log("store: cannot write the backup " + bak + ": " + error);
    return false;
  }
  backupStale_ = false;
  return true;
}

void SqliteStore::log(const std::string& line) const { options_.log(line); }

std::chrono::steady_clock::time_point SqliteStore::now() const {
  return options_.clock ? options_.clock() : std::chrono::steady_clock::now();
}

}  // namespace eng
