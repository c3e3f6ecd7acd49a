#include "engine/store/SqliteStore.h"

#include "engine/text/OneLine.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#include "engine/store/WalCheck.h"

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

// What stands at path when it is not a plain file ("" when it is one or nothing is there).
std::string notAFile(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISFIFO(st.st_mode)) return "a named pipe";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a device";
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates dir and any missing parents, each owner-only.
bool makeDirs(const std::string& dir, std::string& error) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return true;
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i != dir.size() && dir[i] != '/') continue;
    const std::string part = dir.substr(0, i);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create data directory " + dir + ": " + errnoText();
      return false;
    }
  }
  return true;
}

// Creates the file if needed with owner-only permissions, before SQLite ever opens it.
bool createPrivateFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "cannot create " + path + ": " + errnoText();
    return false;
  }
  ::close(fd);
  return true;
}

bool copyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::string err;
  if (!createPrivateFile(to, err)) return false;
  bool ok;
  {
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out.flush();
    ok = static_cast<bool>(out);
  }
  // A part copy (a full disk) is not left behind.
  if (!ok) ::unlink(to.c_str());
  return ok;
}

Db openDb(const std::string& path, int flags, std::string& error, int busyTimeoutMs = 2000) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    error = "cannot open " + path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    return nullptr;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, busyTimeoutMs);
  // The file is outside input: no schema code of its own may run, nor writes to the schema.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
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

// The integrity report's lines joined into one, to read as prose.
std::string joinLines(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return text;
}

bool isOwnKey(std::string_view key) { return key == SqliteStore::ChecksumKey || key == SqliteStore::EmptiedKey; }

// The store's own rows beside the game's.
struct OwnRows {
  bool hasChecksum = false;
  int checksum = 0;
  bool emptied = false;
};

// A checksum of the game's rows and the emptied mark, independent of the order they were written in.
int rowsChecksum(const StoreRows& rows, bool emptied) {
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  for (const auto& [key, value] : rows) {
    const uint32_t n = static_cast<uint32_t>(key.size());
    const uint32_t v = static_cast<uint32_t>(value);
    mix(&n, sizeof n);
    mix(key.data(), key.size());
    mix(&v, sizeof v);
  }
  const unsigned char mark = emptied ? 1 : 0;
  mix(&mark, 1);
  return static_cast<int>(static_cast<uint32_t>(h ^ (h >> 32)));
}

bool readRows(sqlite3* db, StoreRows& out, std::string& error, OwnRows* own = nullptr) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  OwnRows mine;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const auto n = static_cast<size_t>(sqlite3_column_bytes(s, 0));
    std::string key(k ? k : "", n);
    if (key == SqliteStore::ChecksumKey) {
      mine.hasChecksum = true;
      mine.checksum = sqlite3_column_int(s, 1);
    } else if (key == SqliteStore::EmptiedKey) {
      mine.emptied = true;
    } else {
      out.emplace(std::move(key), sqlite3_column_int(s, 1));
    }
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
    return false;
  }
  if (own) *own = mine;
  return true;
}

// The file format's read and write versions (header bytes 18 and 19) are 1 or 2 in a file this
// game can write; a larger one makes SQLite open it read-only (or not at all), which integrity
// checks do not report.
std::string headerFault(sqlite3* db) {
  const char* file = sqlite3_db_filename(db, "main");
  if (!file || !*file) return {};
  std::ifstream in(file, std::ios::binary);
  unsigned char h[20];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {};
  if (std::memcmp(h, "SQLite format 3", 16) != 0) return {};
  const int write = h[18], read = h[19];
  if ((write == 1 || write == 2) && (read == 1 || read == 2)) return {};
  return "its header gives file format versions " + std::to_string(write) + "/" + std::to_string(read) +
         ", which cannot be written";
}

// Is this a sound prefs database? Damage is told apart from I/O trouble (busy, permissions),
// which must not make us move a good file aside.
Inspection inspect(sqlite3* db) {
  std::string text;
  int rc = SQLITE_OK;
  if (std::string fault = headerFault(db); !fault.empty()) return {Verdict::Damaged, fault};
  if (!queryText(db, "PRAGMA integrity_check(1)", text, rc)) return fromError(db, rc);
  if (text != "ok") {
    // The report spans lines and names the schema; the log wants one line.
    const std::string banner = "*** in database main ***";
    if (text.rfind(banner, 0) == 0) text.erase(0, banner.size());
    text = joinLines(text);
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

  // Anything else in the schema (a trigger runs on every commit, a view or a table is not ours).
  if (!queryText(db,
                 "SELECT type || ' ' || quote(name) FROM sqlite_schema WHERE NOT (type = 'table' AND name = 'prefs')"
                 " AND NOT (type = 'index' AND name = 'sqlite_autoindex_prefs_1') LIMIT 1",
                 text, rc))
    return fromError(db, rc);
  if (!text.empty()) return {Verdict::Damaged, "the schema holds more than the prefs table (" + text + ")"};

  if (!queryText(db,
                 "SELECT count(*) FROM prefs WHERE typeof(key) <> 'text' OR typeof(value) <> 'integer'"
                 " OR value < -2147483648 OR value > 2147483647",
                 text, rc))
    return fromError(db, rc);
  if (text != "0") return {Verdict::Damaged, text + " rows hold no text key or no 32-bit integer"};

  StoreRows rows;
  OwnRows own;
  if (!readRows(db, rows, text, &own)) return {Verdict::Failed, text};
  if (own.hasChecksum && own.checksum != rowsChecksum(rows, own.emptied))
    return {Verdict::Damaged, "its rows do not match their checksum"};
  return {};
}

// Proves that the file can be written: one row changed in a transaction that is rolled back.
// Nothing reaches the disk. SQLITE_OK, or why not.
int probeWrite(sqlite3* db) {
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_exec(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES('\x01probe', 0)", nullptr, nullptr,
                    nullptr);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

// The first n for which path.<tag>-n and its side files are all free.
std::string freeName(const std::string& path, const char* tag) {
  for (int n = 1; n < 100000; ++n) {
    const std::string to = path + "." + tag + "-" + std::to_string(n);
    bool taken = exists(to);
    for (const char* side : SideFiles) taken = taken || exists(to + side);
    if (!taken) return to;
  }
  return {};
}

// Renames path (and, with sides, its side files) to path.damaged-N.
bool moveAside(const std::string& path, bool sides, std::string& movedTo, std::string& error) {
  const std::string to = freeName(path, "damaged");
  if (to.empty()) {
    error = "no free name to move " + path + " aside";
    return false;
  }
  if (exists(path) && ::rename(path.c_str(), to.c_str()) != 0) {
    error = "cannot move " + path + " aside: " + errnoText();
    return false;
  }
  // A stale WAL left beside a new file would be replayed into it, so this must not fail quietly.
  for (const char* side : SideFiles) {
    if (sides && exists(path + side) && ::rename((path + side).c_str(), (to + side).c_str()) != 0) {
      error = "cannot move " + path + side + " aside: " + errnoText();
      return false;
    }
  }
  movedTo = to;
  return true;
}

int countKeys(sqlite3* db) {
  std::string text;
  int rc = SQLITE_OK;
  return queryText(db, "SELECT count(*) FROM prefs WHERE substr(key, 1, 1) <> char(1)", text, rc)
             ? std::atoi(text.c_str())
             : 0;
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

// Builds a new store file beside path (empty, or a copy of from) and renames it into place, so a
// start killed on the way leaves no file or a whole one, never an empty or table-less one.
Db createStoreFile(const std::string& path, sqlite3* from, int busyTimeoutMs, std::string& error) {
  const std::string tmp = path + "-new";
  const auto removeTmp = [&tmp] {
    for (const char* side : SideFiles) ::unlink((tmp + side).c_str());
    ::unlink(tmp.c_str());
  };
  removeTmp();
  if (!createPrivateFile(tmp, error)) return nullptr;
  bool ok = false;
  {
    Db db = openDb(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, error);
    ok = db && (from ? copyDatabase(from, db.get(), error) && exec(db.get(), "PRAGMA journal_mode=DELETE", error)
                     : exec(db.get(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", error));
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + tmp + ": " + errnoText();
    ok = false;
  }
  removeTmp();
  return ok ? openDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, error, busyTimeoutMs) : nullptr;
}

int step(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return rc;
}

// A database of its own at path holding rows; false if it cannot be written whole.
bool writeSnapshot(const std::string& path, const StoreRows& rows, std::string& error) {
  if (!createPrivateFile(path, error)) return false;
  Db db = openDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, error);
  if (!db || !exec(db.get(), "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", error))
    return false;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db.get(), "INSERT INTO prefs VALUES(?1, ?2)", -1, &s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db.get());
    return false;
  }
  int rc = SQLITE_DONE;
  for (auto it = rows.begin(); rc == SQLITE_DONE && it != rows.end(); ++it) {
    sqlite3_bind_text(s, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, it->second);
    rc = step(s);
  }
  if (rc == SQLITE_DONE) {
    sqlite3_bind_text(s, 1, SqliteStore::ChecksumKey, -1, SQLITE_STATIC);
    sqlite3_bind_int(s, 2, rowsChecksum(rows, false));
    rc = step(s);
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db.get());
    return false;
  }
  return exec(db.get(), "COMMIT", error);
}

}  // namespace

SqliteStoreOpenResult SqliteStore::open(const std::string& dataDir, SqliteStoreOptions options) {
  SqliteStoreOpenResult result;
  int lockFd = -1;
  const auto fail = [&](const std::string& why) {
    if (lockFd >= 0) ::close(lockFd);
    result.error = eng::oneLine("store: " + why);
    return std::move(result);
  };
  if (!options.log)
    options.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  // SQLite's messages may quote a damaged file's own bytes: every line stays one line.
  options.log = [sink = std::move(options.log)](const std::string& line) { sink(eng::oneLine(line)); };
  if (dataDir.empty()) return fail("no data directory given");

  std::string dir = dataDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::string error;
  if (!makeDirs(dir, error)) return fail(error);
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return fail("cannot use data directory " + dir + ": " + errnoText());
  if (!S_ISDIR(st.st_mode)) return fail(dir + " is not a directory");

  // One process a data directory: a second one would overwrite the first one's progress.
  lockFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lockFd < 0) return fail("cannot use data directory " + dir + ": " + errnoText());
  if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      result.busy = true;
      return fail("another instance of the game is using " + dir + "; only one can run on a data directory");
    }
    // No locks on this file system: go on without one.
  }

  const std::string path = dir + "/" + FileName;
  const std::string bak = path + ".bak";
  const std::string bak1 = bak + ".1";
  const bool dirWritable = ::access(dir.c_str(), W_OK | X_OK) == 0;
  std::vector<std::string> notes;  // what open found and did, said as one line
  std::vector<std::string> ignored;
  bool mainNotAFile = false;

  // Something other than a plain file where the store keeps its files is never followed or
  // written through: it is moved aside (or ignored in a read-only directory).
  for (const std::string& p : {path, path + "-wal", path + "-shm", path + "-journal", bak, bak1}) {
    const std::string kind = notAFile(p);
    if (kind.empty()) continue;
    mainNotAFile = mainNotAFile || p == path;
    std::string moved;
    if (dirWritable && moveAside(p, false, moved, error)) {
      notes.push_back(p + " is " + kind + ", not a file; moved it to " + baseName(moved));
    } else {
      notes.push_back(p + " is " + kind + ", not a file; ignoring it");
      ignored.push_back(p);
    }
  }
  const auto usable = [&](const std::string& p) {
    for (const auto& i : ignored)
      if (i == p) return false;
    return exists(p);
  };
  bool writable = dirWritable && ignored.empty() && (!exists(path) || ::access(path.c_str(), W_OK) == 0);
  constexpr int rw = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  constexpr int ro = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
  Db db;
  bool restore = false;
  bool mainDamaged = false;
  std::string cannotOpen;  // why a sound file could not be opened for writing (a full disk)

  if (usable(path)) {
    Inspection main;
    const std::string keep = path + "-wal.keep";
    bool keptLog = false;
    const WalReport wal = CheckWal(path + "-wal");
    if (::lstat(path.c_str(), &st) == 0 && st.st_size == 0) {
      // SQLite would delete the log of an empty file; both are moved aside instead.
      main = {Verdict::Damaged, wal.bytes > 0 ? "the file is empty but its log is not" : "the file is empty"};
    } else {
      if (wal.damaged()) {
        // Recovery keeps what comes before the damage; keep the whole log for inspection.
        std::string note = path + "-wal is damaged; " +
                           (wal.badHeader ? std::string("none of its ") + std::to_string(wal.bytes) + " bytes were"
                                          : std::to_string(wal.lost) + " commits in it were") +
                           " not replayed";
        const std::string to = freeName(path, "damaged");
        if (writable && !to.empty() && copyFile(path, to) && copyFile(path + "-wal", to + "-wal"))
          note += "; copied the file and its log to " + baseName(to);
        notes.push_back(note);
      }
      // SQLite deletes the log of a file it takes for a new, empty database (one cut short): a copy
      // is kept until the file has proved sound.
      if (writable && wal.bytes > 0 && !wal.damaged()) keptLog = copyFile(path + "-wal", keep);
      db = openDb(path, writable ? rw : ro, error, options.busyTimeoutMs);
      main = db ? inspect(db.get()) : Inspection{Verdict::Failed, error};
      if (main.verdict == Verdict::Failed) {
        // A WAL database in a read-only directory without its index, or on a disk too full for
        // one: read the file alone, and play without saving if that works.
        const std::string why = main.why;
        closeUntouched(db);
        db = openDb("file:" + path + "?immutable=1", ro | SQLITE_OPEN_URI, error, options.busyTimeoutMs);
        main = db ? inspect(db.get()) : Inspection{Verdict::Failed, error};
        if (writable && main.verdict == Verdict::Ok) {
          cannotOpen = why;
          writable = false;
          if (keptLog) ::unlink(keep.c_str());
          keptLog = false;
        } else if (writable) {
          main = {Verdict::Failed, why};
        }
      }
      if (main.verdict == Verdict::Ok && writable) {
        const int rc = probeWrite(db.get());
        if ((rc & 0xff) == SQLITE_READONLY)
          main = {Verdict::Damaged, std::string("it cannot be written: ") + sqlite3_errstr(rc)};
      }
    }
    const auto putLogBack = [&](const std::string& to) {
      if (keptLog && !exists(to) && ::rename(keep.c_str(), to.c_str()) == 0) return;
      if (keptLog) ::unlink(keep.c_str());
    };
    if (main.verdict != Verdict::Damaged) putLogBack(path + "-wal");
    if (main.verdict == Verdict::Failed) return fail("cannot read " + path + ": " + main.why);
    if (main.verdict == Verdict::Damaged) {
      closeUntouched(db);
      std::string moved;
      if (writable) {
        if (!moveAside(path, true, moved, error)) {
          putLogBack(path + "-wal");
          return fail(path + " is damaged (" + main.why + ") and " + error);
        }
        putLogBack(moved + "-wal");
        notes.push_back(path + " is damaged (" + main.why + "); moved it to " + baseName(moved));
      } else {
        notes.push_back(path + " is damaged (" + main.why + ")");
      }
      restore = mainDamaged = true;
    }
  } else if (mainNotAFile) {
    restore = true;
  } else if (usable(bak) || usable(bak1)) {
    notes.push_back(path + " is missing");
    restore = true;
  }

  // The sound backups and how far each has come, newest first.
  struct Candidate {
    std::string path;
    std::vector<long long> progress;
  };
  std::vector<Candidate> candidates;
  if (options.progress) {
    for (const std::string& b : {bak, bak1}) {
      if (!usable(b)) continue;
      Db bdb = openDb(b, ro, error);
      StoreRows rows;
      if (bdb && inspect(bdb.get()).verdict == Verdict::Ok && readRows(bdb.get(), rows, error))
        candidates.push_back({b, options.progress(rows)});
      closeUntouched(bdb);
    }
  }
  // A sound store behind a backup lost progress some other way than by the game emptying it
  // (an emptied table, an old copy put back): the backup with the most progress replaces it.
  if (!restore && db && writable && !candidates.empty()) {
    StoreRows rows;
    OwnRows own;
    if (readRows(db.get(), rows, error, &own) && !own.emptied) {
      const std::vector<long long> mine = options.progress(rows);
      const Candidate* best = nullptr;
      for (const Candidate& c : candidates)
        if (c.progress > mine && (!best || c.progress > best->progress)) best = &c;
      if (best) {
        closeUntouched(db);
        std::string moved;
        if (!moveAside(path, true, moved, error)) return fail(path + " holds less progress than its backup and " + error);
        notes.push_back(path + " holds less progress than the backup " + baseName(best->path) + "; moved it to " +
                        baseName(moved));
        restore = true;
      }
    }
  }

  std::vector<std::string> checked;  // backups inspected already
  StoreRows restored;
  bool fromBackup = false;
  if (restore) {
    const bool hadBackup = usable(bak) || usable(bak1);
    std::string note;
    // The one with the most progress first; of equals, the newer.
    std::vector<std::string> order = {bak, bak1};
    if (candidates.size() == 2 && candidates[1].progress > candidates[0].progress) std::swap(order[0], order[1]);
    for (const std::string& b : order) {
      if (!usable(b)) continue;
      checked.push_back(b);
      Db bdb = openDb(b, ro, error);
      Inspection backup = bdb ? inspect(bdb.get()) : Inspection{Verdict::Failed, error};
      if (backup.verdict == Verdict::Ok) {
        if (writable) {
          db = createStoreFile(path, bdb.get(), options.busyTimeoutMs, error);
          if (!db) return fail("restoring the backup " + b + " failed: " + error);
          note = "restored " + std::to_string(countKeys(db.get())) + " keys from the backup " + baseName(b);
        } else if (readRows(bdb.get(), restored, error)) {
          note = "read " + std::to_string(restored.size()) + " keys from the backup " + baseName(b);
        } else {
          continue;
        }
        fromBackup = true;
        break;
      }
      closeUntouched(bdb);
      std::string moved;
      if (backup.verdict == Verdict::Damaged && writable && moveAside(b, false, moved, error))
        notes.push_back("the backup " + baseName(b) + (mainDamaged ? " is damaged too (" : " is damaged (") +
                        backup.why + "), moved it to " + baseName(moved));
      else
        notes.push_back("cannot use the backup " + baseName(b) + " (" + backup.why + ")");
    }
    notes.push_back(fromBackup ? note : std::string(hadBackup ? "no usable backup" : "no backup") +
                                            ", starting with an empty store");
  }
  // A damaged backup is found now, and said in the same line, rather than when it would be
  // rotated during play.
  for (const std::string& b : {bak, bak1}) {
    if (!writable || !usable(b) || std::find(checked.begin(), checked.end(), b) != checked.end()) continue;
    Db bdb = openDb(b, ro, error);
    const Inspection backup = bdb ? inspect(bdb.get()) : Inspection{Verdict::Failed, error};
    closeUntouched(bdb);
    std::string moved;
    if (backup.verdict == Verdict::Damaged && moveAside(b, false, moved, error))
      notes.push_back("the backup " + baseName(b) + " is damaged (" + backup.why + "); moved it to " + baseName(moved));
  }
  if (!cannotOpen.empty())
    notes.push_back("cannot open " + path + " for writing (" + cannotOpen +
                    "): playing on, but progress will not be saved");
  else if (!writable)
    notes.push_back(dirWritable ? "cannot write " + path + ": playing on, but progress will not be saved"
                                : "the data directory " + dir + " is read-only: playing on, but progress will not be saved");

  if (!notes.empty()) {
    std::string line = "store: ";
    for (size_t i = 0; i < notes.size(); ++i) line += (i ? "; " : "") + notes[i];
    options.log(line);
  }

  if (!writable) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(nullptr, lockFd, path, std::move(options)));
    lockFd = -1;
    store->readOnly_ = true;
    if (db && !fromBackup && !readRows(db.get(), store->cache_, error))
      return fail("cannot read " + path + ": " + error);
    if (fromBackup) store->cache_ = std::move(restored);
    store->keysOnDisk_ = !store->cache_.empty();
    result.store = std::move(store);
    return result;
  }

  if (!db) {
    db = createStoreFile(path, nullptr, options.busyTimeoutMs, error);
    if (!db) return fail("cannot create " + path + ": " + error);
  }

  std::string mode;
  int rc = SQLITE_OK;
#ifdef __EMSCRIPTEN__
  // The browser's file system has no shared memory for a write-ahead log; the file lives in
  // memory (copied to IndexedDB between frames), so a rollback journal costs nothing.
  const char* journal = "PRAGMA journal_mode=DELETE";
  const char* wanted = "delete";
#else
  const char* journal = "PRAGMA journal_mode=WAL";
  const char* wanted = "wal";
#endif
  if (!queryText(db.get(), journal, mode, rc))
    return fail("cannot set up " + path + ": " + sqlite3_errmsg(db.get()));
  if (mode != wanted) options.log("store: " + path + " cannot use journal mode " + wanted + "; using " + mode);
  // WAL with NORMAL sync: a commit survives an app crash; a level's end syncs the log and flush
  // checkpoints, to make what came before survive a power cut.
  // The log is kept short, so that damage to it can cost little.
  const std::string limits = "PRAGMA journal_size_limit=" + std::to_string(JournalSizeLimit) +
                             "; PRAGMA wal_autocheckpoint=" + std::to_string(WalAutoCheckpointPages);
  if (!exec(db.get(), "PRAGMA synchronous=NORMAL", error) || !exec(db.get(), limits.c_str(), error) ||
      !exec(db.get(), "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", error))
    return fail("cannot set up " + path + ": " + error);

  std::unique_ptr<SqliteStore> store(new SqliteStore(db.release(), lockFd, path, std::move(options)));
  lockFd = -1;
  OwnRows own;
  if (!store->prepare(error) || !readRows(store->db_, store->cache_, error, &own))
    return fail("cannot read " + path + ": " + error);
  store->keysOnDisk_ = !store->cache_.empty();
  store->emptied_ = own.emptied;
  if (!own.hasChecksum && store->keysOnDisk_) {
    // A save from before the checksum gains one now (retried with the next commit if this fails).
    store->ownDirty_ = true;
    store->commit();
  }
  // A restored store is a new generation worth a backup; so is one whose backup went missing.
  if (fromBackup || !exists(bak)) store->playedIn_ = !store->cache_.empty();
  result.store = std::move(store);
  return result;
}

#ifndef __EMSCRIPTEN__
// Folds the journal into the file on its own connection and thread. A passive checkpoint never
// holds up the frame's writer; the syncs it makes are the ones the frame would have waited for.
class SqliteStore::Checkpointer {
 public:
  static std::unique_ptr<Checkpointer> start(const std::string& path, int busyTimeoutMs) {
    if (!sqlite3_threadsafe()) return nullptr;
    std::string error;
    Db db = openDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, error, busyTimeoutMs);
    if (!db) return nullptr;
    // The frame's connection owns the file's end of life.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return std::unique_ptr<Checkpointer>(new Checkpointer(std::move(db), busyTimeoutMs));
  }
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Asks for a checkpoint unless one is asked for already. One asked for while another runs
  // comes after it, since the running one may have started before this frame's pages: dropped,
  // the log would stay long until some later frame asked again. A level's end asks for the
  // whole log to be folded and cut.
  void request(bool whole = false) {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (!whole && due_) return;
      due_ = true;
      whole_ = whole_ || whole;
    }
    cv_.notify_all();
  }
  // Until no checkpoint is asked for or running: the frame's connection checkpoints itself next.
  void wait() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return !due_ && !running_; });
  }

 private:
  Checkpointer(Db db, int busyTimeoutMs) : db_(std::move(db)), busyTimeoutMs_(busyTimeoutMs), thread_([this] { run(); }) {}
  void run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [this] { return due_ || stop_; });
      if (stop_) return;
      due_ = false;
      const bool whole = std::exchange(whole_, false);
      running_ = true;
      lock.unlock();
      // A connection that has read nothing has not opened the journal: it would fold in nothing.
      if (!walOpen_) walOpen_ = sqlite3_exec(db_.get(), "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK;
      // A failure (a full disk, a lock) leaves the journal as it was: the frame's own checkpoint
      // past the full length deals with it as before.
      for (int attempt = 0; attempt < (whole ? 5 : 1); ++attempt) {
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        int logged = -1, folded = -1;
        const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &folded);
        if (!whole || rc != SQLITE_OK || logged < 0 || folded != logged) continue;
        // All of it is in the file, synced: cutting it takes the writer's lock only for the
        // truncation. It never waits for the frame's connection (writing, or reading a backup):
        // it tries again a little later, and else at the next level's end.
        sqlite3_busy_timeout(db_.get(), 0);
        const int cut = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_busy_timeout(db_.get(), busyTimeoutMs_);
        if (cut == SQLITE_OK) break;
      }
      lock.lock();
      running_ = false;
      cv_.notify_all();
    }
  }

  Db db_;
  const int busyTimeoutMs_;
  std::mutex m_;
  std::condition_variable cv_;
  bool due_ = false;
  bool whole_ = false;  // fold all of the log and cut it
  bool running_ = false;
  bool stop_ = false;
  bool walOpen_ = false;  // the worker's alone
  std::thread thread_;  // last: starts once the rest is set up
};
#else
class SqliteStore::Checkpointer {
 public:
  static std::unique_ptr<Checkpointer> start(const std::string&, int) { return nullptr; }
  void request(bool = false) {}
  void wait() {}
};
#endif

int SqliteStore::onWalCommit(void* self, sqlite3* db, const char*, int pages) {
  auto* store = static_cast<SqliteStore*>(self);
  if (pages >= WalAutoCheckpointPages) {
    // Too long to wait for the background: as SQLite's own automatic checkpoint does.
    store->checkpointer_->wait();
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  } else if (pages >= WalAutoCheckpointPages / 2) {
    store->checkpointer_->request();
  }
  return SQLITE_OK;
}

SqliteStore::SqliteStore(sqlite3* db, int lockFd, std::string path, SqliteStoreOptions options)
    : db_(db), lockFd_(lockFd), path_(std::move(path)), options_(std::move(options)) {
  if (db_) {
    checkpointer_ = Checkpointer::start(path_, options_.busyTimeoutMs);
    // Replaces SQLite's automatic checkpoint.
    if (checkpointer_) sqlite3_wal_hook(db_, &SqliteStore::onWalCommit, this);
  }
  // The backup may be older than the file (a crash after the last one): refresh it at the next
  // flush, once the store has been played in.
  backupStale_ = true;
}

SqliteStore::~SqliteStore() {
  flush();
  checkpointer_.reset();
  if (failing_)
    log("store: closing " + path_ + " with " + std::to_string(dirty_.size() + (wipe_ ? 1 : 0)) +
        " unsaved changes");
  for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, clear_, unset_}) sqlite3_finalize(s);
  if (db_) sqlite3_close_v2(db_);
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the data directory
}

bool SqliteStore::prepare(std::string& error) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
#ifdef __EMSCRIPTEN__
      // The web's SQLite is built without upserts (and keeps a rollback journal, not the WAL).
      {&upsert_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
#else
      // Updated in place: a replace would delete and reinsert the row, rewriting its index page too
      // and doubling what each frame adds to the journal.
      {&upsert_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
#endif
      {&clear_, "DELETE FROM prefs"},
      {&unset_, "DELETE FROM prefs WHERE key = ?1"},
  };
  for (const auto& [stmt, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

int SqliteStore::GetInt(const std::string& key, int def) const {
  const auto it = cache_.find(key);
  return it == cache_.end() ? def : it->second;
}

void SqliteStore::SetInt(const std::string& key, int value) {
  if (isOwnKey(key)) return;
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
  if (keysOnDisk_ && !cache_.empty() && !readOnly_ && !keepWipedCopy()) {
    // Emptying without a copy would lose the keys for good: keep them on disk, save nothing more.
    readOnly_ = true;
  }
  cache_.clear();
  dirty_.clear();
  wipe_ = true;
  // Marked on disk, so that the next open knows why the store holds less than its backups.
  emptied_ = true;
  ownDirty_ = true;
}

// Before the store is emptied, its keys are copied to prefs.sqlite3.wiped-N.
bool SqliteStore::keepWipedCopy() {
  std::string error;
  const std::string to = freeName(path_, "wiped");
  if (!to.empty() && writeSnapshot(to, cache_, error)) {
    log("store: emptying the store; its " + std::to_string(cache_.size()) + " keys are kept in " + to);
    return true;
  }
  ::unlink(to.c_str());
  log("store: cannot keep a copy of the store before emptying it (" + (to.empty() ? "no free name" : error) +
      "); playing on, but progress will not be saved");
  return false;
}

std::vector<std::pair<std::string, int>> SqliteStore::entries() const { return {cache_.begin(), cache_.end()}; }

bool SqliteStore::commit() {
  if (readOnly_ || (dirty_.empty() && !wipe_ && !ownDirty_)) return false;
  int rc = write();
  if (rc != SQLITE_DONE && (rc & 0xff) == SQLITE_FULL) {
    // The log may be what fills the disk: folded into the file and cut, it makes room.
    truncateJournal();
    rc = write();
  }
  if (rc != SQLITE_DONE) {
    const std::string why = sqlite3_errstr(rc);
    // Keep the changes pending; they are retried at the next frame. Said once, not every frame.
    if (!failing_) log("store: cannot save to " + path_ + " (" + why + "); keeping the changes and retrying");
    failing_ = true;
    truncateJournal();
    return false;
  }
  if (failing_) log("store: saving to " + path_ + " works again");
  failing_ = false;
  // A freshly emptied store must not replace the backup of the store it emptied.
  if (wipe_)
    playedIn_ = false;
  else if (!dirty_.empty())
    playedIn_ = true;
  dirty_.clear();
  wipe_ = false;
  ownDirty_ = false;
  keysOnDisk_ = !cache_.empty();
  backupStale_ = true;
  unsynced_ = true;
  return true;
}

// One transaction with every pending change; SQLITE_DONE, or why it was rolled back.
int SqliteStore::write() {
  const auto upsert = [this](const char* key, size_t n, int value) {
    sqlite3_bind_text(upsert_, 1, key, static_cast<int>(n), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    const int rc = step(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc;
  };
  int rc = step(begin_);
  if (rc == SQLITE_DONE && wipe_) rc = step(clear_);
  for (auto it = dirty_.begin(); rc == SQLITE_DONE && it != dirty_.end(); ++it)
    rc = upsert(it->data(), it->size(), cache_.find(*it)->second);
  if (rc == SQLITE_DONE && emptied_) rc = upsert(EmptiedKey, std::strlen(EmptiedKey), 1);
  if (rc == SQLITE_DONE && !emptied_ && ownDirty_) {
    sqlite3_bind_text(unset_, 1, EmptiedKey, -1, SQLITE_STATIC);
    rc = step(unset_);
    sqlite3_clear_bindings(unset_);
  }
  if (rc == SQLITE_DONE) rc = upsert(ChecksumKey, std::strlen(ChecksumKey), rowsChecksum(cache_, emptied_));
  if (rc == SQLITE_DONE) rc = step(commit_);
  if (rc != SQLITE_DONE) {
    rc = sqlite3_extended_errcode(db_);
    if (!sqlite3_get_autocommit(db_)) step(rollback_);
    if (rc == SQLITE_OK || rc == SQLITE_DONE) rc = SQLITE_ERROR;
  }
  return rc;
}

bool SqliteStore::truncateJournal() {
  if (!db_) return false;
  // A background checkpoint in progress would make this one wait on SQLite's busy handler.
  if (checkpointer_) checkpointer_->wait();
  // Syncs the log, folds it into the file, syncs that and cuts the log: all of it durable.
  const bool ok = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
  if (ok) unsynced_ = false;
  return ok;
}

// Makes every commit so far survive a power cut with one sync of the log. Its folding into the
// file is left to the background, whose own syncs come before it cuts the log.
bool SqliteStore::syncJournal() {
  if (!unsynced_) return true;
  sqlite3_file* wal = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) != SQLITE_OK || !wal || !wal->pMethods)
    return false;
  if (wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL) != SQLITE_OK) return false;
  unsynced_ = false;
  return true;
}

void SqliteStore::commitFrame() {
  const bool committed = commit();
  const bool levelEnd = checkpointDue_ && !failing_;
  if (levelEnd) checkpointDue_ = false;
  // A level's end is durable before the next frame. With a background thread the frame syncs
  // only the log; without one (or if that sync fails) it folds the log itself.
  const bool background = levelEnd && checkpointer_ && syncJournal();
  if (levelEnd && !background) truncateJournal();
  if (committed && playedIn_ && (!backedUp_ || now() - lastBackup_ >= options_.backupInterval)) writeBackup();
  // After the backup has read the file: cutting the log waits for no reader.
  if (background) checkpointer_->request(true);
}

void SqliteStore::flush() {
  commit();
  if (failing_ || readOnly_) return;
  checkpointDue_ = false;
  // Pause and shutdown leave the file whole and the log empty; if the log cannot be folded now
  // (a lock), its commits are still made durable.
  if (!truncateJournal() && checkpointer_) syncJournal();
  if (backupStale_ && playedIn_) writeBackup();
}

// Writes a complete copy beside the file, then renames it over the old backup, so a crash
// while writing never leaves a half backup. The first backup of a session keeps the one before
// it as prefs.sqlite3.bak.1: two generations.
bool SqliteStore::writeBackup() {
  lastBackup_ = now();
  const std::string bak = backupPath();
  const std::string tmp = bak + "-tmp";
  const auto removeTmp = [&tmp] {
    for (const char* side : SideFiles) ::unlink((tmp + side).c_str());
    ::unlink(tmp.c_str());
  };
  removeTmp();
  std::string which;
  if (backupsHoldMore(which)) {
    // Kept until the store has caught up with them (it was emptied or lost rows).
    // Expected after the game emptied the store (said then); a surprise otherwise.
    if (!keptBackups_ && !emptied_)
      log("store: keeping the backups, as " + baseName(which) + " holds more progress than " + path_);
    keptBackups_ = true;
    backupStale_ = false;
    return false;
  }
  std::string error;
  bool ok = createPrivateFile(tmp, error);
  if (ok) {
    Db dst = openDb(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, error);
    ok = dst && copyDatabase(db_, dst.get(), error);
    // The copy carries the WAL flag of the source; a plain journal keeps the backup one file.
    ok = ok && exec(dst.get(), "PRAGMA journal_mode=DELETE", error);
  }
  if (ok && !backedUp_ && exists(bak)) {
    const std::string kind = notAFile(bak);
    Db old = kind.empty() ? openDb(bak, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, error) : nullptr;
    const Inspection was = old ? inspect(old.get()) : Inspection{Verdict::Damaged, kind.empty() ? error : kind};
    old.reset();
    std::string moved;
    if (was.verdict == Verdict::Ok) {
      // The generation before is replaced, unless it is damaged: then it is kept aside.
      const std::string older = bak + ".1";
      Db prev = notAFile(older).empty() && exists(older) ? openDb(older, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, error)
                                                         : nullptr;
      const Inspection prevWas = prev ? inspect(prev.get()) : Inspection{};
      prev.reset();
      if (prevWas.verdict != Verdict::Ok && moveAside(older, false, moved, error))
        log("store: the backup " + older + " is damaged (" + prevWas.why + "); moved it to " + baseName(moved));
      if (::rename(bak.c_str(), older.c_str()) != 0) log("store: cannot keep the older backup: " + errnoText());
    } else if (moveAside(bak, false, moved, error)) {
      log("store: the backup " + bak + " is damaged (" + was.why + "); moved it to " + baseName(moved));
    }
  }
  if (ok && ::rename(tmp.c_str(), bak.c_str()) != 0) {
    error = errnoText();
    ok = false;
  }
  backedUp_ = true;
  if (!ok) {
    // Nothing of a failed attempt stays behind to fill a full disk further.
    removeTmp();
    if (!backupFailing_) log("store: cannot write the backup " + bak + ": " + error + "; retrying later");
    backupFailing_ = true;
    return false;
  }
  if (backupFailing_) log("store: writing the backup " + bak + " works again");
  backupFailing_ = false;
  backupStale_ = false;
  if (emptied_) {
    // The backups now hold this store: the mark has served.
    emptied_ = false;
    ownDirty_ = true;
  }
  return true;
}

bool SqliteStore::backupsHoldMore(std::string& which) const {
  if (!options_.progress) return false;
  const std::vector<long long> mine = options_.progress(cache_);
  for (const std::string& b : {backupPath(), backupPath() + ".1"}) {
    if (!exists(b) || !notAFile(b).empty()) continue;
    std::string error;
    Db bdb = openDb(b, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, error);
    StoreRows rows;
    if (bdb && inspect(bdb.get()).verdict == Verdict::Ok && readRows(bdb.get(), rows, error) &&
        options_.progress(rows) > mine) {
      which = b;
      return true;
    }
  }
  return false;
}

void SqliteStore::log(const std::string& line) const { options_.log(line); }

std::chrono::steady_clock::time_point SqliteStore::now() const {
  return options_.clock ? options_.clock() : std::chrono::steady_clock::now();
}

}  // namespace eng
