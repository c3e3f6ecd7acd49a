/*
 * Checks the SQLite-backed store against real files: when writes reach the disk, how backups are
 * made and rotated, and what opening does with damaged, missing, foreign or read-only files. Most
 * tests play a session, close it, change the files by hand and open again, then compare the
 * values, the files left in the directory and the lines logged. A store has to be closed before
 * the next open() on its directory, because a second one is refused; hence the inner scopes and
 * the reset() calls. Closing also flushes, which brings the backup up to date.
 */
#include "engine/store/SqliteStore.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "StoreTestUtil.h"

using namespace eng;
using eng::test::readFile;
using eng::test::readTable;
using eng::test::writeFile;

namespace {

using SqliteStoreTest = eng::test::StoreFixture;

TEST_F(SqliteStoreTest, ValuesSurviveCloseAndReopen) {
  {
    auto s = open();
    EXPECT_FALSE(s->HasKey("level"));
    EXPECT_EQ(s->GetInt("vibration", 1), 1);
    s->SetInt("level", 7);
    s->SetInt("coinsInGame", INT_MAX);
    s->SetInt("debt", INT_MIN);
    s->SetInt("zero", 0);
    s->commitFrame();
    s->SetInt("level", 8);  // never committed by hand: closing flushes it
  }
  auto s = open();
  // The entries come back in key order, not in the order they were set, and both ends of the int
  // range survive the trip through the file.
  const std::vector<std::pair<std::string, int>> want = {
      {"coinsInGame", INT_MAX}, {"debt", INT_MIN}, {"level", 8}, {"zero", 0}};
  EXPECT_EQ(s->entries(), want);
  EXPECT_TRUE(s->HasKey("zero"));
  // The default of 5 must not appear: a stored zero is a value, not a missing key.
  EXPECT_EQ(s->GetInt("zero", 5), 0);
  EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(SqliteStoreTest, WritesAreReadableAtOnceAndReachDiskOnlyAtCommitFrame) {
  auto s = open();
  s->SetInt("a", 1);
  s->SetInt("b", 2);
  EXPECT_EQ(s->GetInt("a"), 1);
  // The store answers from its pending changes while the file still has no rows, so a reader of
  // the file never sees half a frame.
  EXPECT_TRUE(readTable(db()).empty());
  s->commitFrame();
  EXPECT_EQ(readTable(db()), (std::map<std::string, long long>{{"a", 1}, {"b", 2}}));

  // The next frame is cut short before its commit: a later reader sees the previous frame whole.
  s->SetInt("a", 10);
  s->SetInt("c", 3);
  EXPECT_EQ(s->GetInt("a"), 10);
  EXPECT_EQ(readTable(db()), (std::map<std::string, long long>{{"a", 1}, {"b", 2}}));
  s->commitFrame();
  EXPECT_EQ(readTable(db()), (std::map<std::string, long long>{{"a", 10}, {"b", 2}, {"c", 3}}));
}

TEST_F(SqliteStoreTest, KeysAreStoredLiterally) {
  // Values are numbered from 1 by position, so a mix-up between two keys shows. The length 10
  // keeps the NUL and the six letters after it in the key; the check for "nul" at the end would
  // find a key that was cut there.
  const std::vector<std::string> keys = {"'); DROP TABLE prefs; --", "O'Brien", "say \"hi\"", "%_*",
                                         "", "key\nwith\nlines", std::string("nul\0inside", 10),
                                         "k\xc3\xa9y"};
  {
    auto s = open();
    for (size_t i = 0; i < keys.size(); ++i) s->SetInt(keys[i], static_cast<int>(i) + 1);
    s->commitFrame();
  }
  const auto rows = readTable(db());
  ASSERT_EQ(rows.size(), keys.size());
  auto s = open();
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(rows.at(keys[i]), static_cast<long long>(i) + 1) << i;
    EXPECT_EQ(s->GetInt(keys[i]), static_cast<int>(i) + 1) << i;
  }
  EXPECT_FALSE(s->HasKey("nul"));
}

TEST_F(SqliteStoreTest, DeleteAllCommitsWithTheWritesOfItsFrame) {
  auto s = open();
  s->SetInt("old1", 1);
  s->SetInt("old2", 2);
  s->commitFrame();
  s->DeleteAll();
  s->SetInt("Version5", 1);
  EXPECT_FALSE(s->HasKey("old1"));
  EXPECT_EQ(s->entries(), (std::vector<std::pair<std::string, int>>{{"Version5", 1}}));
  // Emptying is held back like any other write. If it went to disk by itself, a kill before the
  // frame's end would leave a store with neither the old keys nor the new one.
  EXPECT_EQ(readTable(db()).size(), 2u);  // nothing on disk until the frame ends
  s->commitFrame();
  EXPECT_EQ(readTable(db()), (std::map<std::string, long long>{{"Version5", 1}}));
  s.reset();
  EXPECT_EQ(open()->entries(), (std::vector<std::pair<std::string, int>>{{"Version5", 1}}));
}

TEST_F(SqliteStoreTest, FilesAreReadableByTheOwnerOnly) {
  // With no mask the modes seen below are those the store asked for; a usual mask could hide a
  // file created too open.
  const mode_t old = ::umask(0);
  {
    auto s = open();
    s->SetInt("coinsInGame", 5);
    s->commitFrame();  // first commit also writes the backup
    // The log has to be checked while the store is open, as SQLite deletes it when the last
    // connection closes cleanly.
    for (const std::string& f : {db(), db() + "-wal", bak()}) {
      struct stat st;
      ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
  }
  ::umask(old);
}

TEST_F(SqliteStoreTest, BackupIsWrittenAtMostOnceAMinuteAndAtFlush) {
  // The clock is moved by hand, so the minute passes without waiting. The first change is backed
  // up at once, 59 seconds later the next is not, and at 60 seconds the third is. flush() does not
  // wait for the minute.
  auto t = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  SqliteStoreOptions o;
  o.clock = [&t] { return t; };
  auto s = open(std::move(o));
  s->commitFrame();
  EXPECT_FALSE(std::filesystem::exists(bak()));  // nothing changed, nothing to back up
  s->SetInt("k", 1);
  s->commitFrame();
  EXPECT_EQ(readTable(bak()).at("k"), 1);
  t += std::chrono::seconds(59);
  s->SetInt("k", 2);
  s->commitFrame();
  EXPECT_EQ(readTable(bak()).at("k"), 1);
  t += std::chrono::seconds(1);
  s->SetInt("k", 3);
  s->commitFrame();
  EXPECT_EQ(readTable(bak()).at("k"), 3);
  s->SetInt("k", 4);
  s->flush();
  EXPECT_EQ(readTable(bak()).at("k"), 4);
  EXPECT_FALSE(std::filesystem::exists(db() + ".bak-tmp"));
}

TEST_F(SqliteStoreTest, ALockedFileKeepsTheChangesAndSavesThemLater) {
  SqliteStoreOptions o;
  // Each commit against the locked file waits this long before it gives up, so a short time keeps
  // the test quick.
  o.busyTimeoutMs = 10;
  auto s = open(std::move(o));
  s->SetInt("a", 1);
  s->commitFrame();
  logged.clear();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
  // This takes SQLite's write lock without changing anything: readers go on, but the store's
  // commits fail until the rollback.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  s->SetInt("a", 2);
  s->commitFrame();
  s->SetInt("b", 3);
  s->commitFrame();
  EXPECT_FALSE(s->healthy());
  EXPECT_EQ(s->GetInt("a"), 2);
  ASSERT_EQ(logged.size(), 1u);  // said once, not every frame
  EXPECT_NE(logged[0].find("cannot save"), std::string::npos) << logged[0];
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // One commit now writes what both failed frames held, and the second log line comes with the
  // recovery.
  s->commitFrame();
  EXPECT_TRUE(s->healthy());
  EXPECT_EQ(readTable(db()), (std::map<std::string, long long>{{"a", 2}, {"b", 3}}));
  EXPECT_EQ(logged.size(), 2u);
}

TEST_F(SqliteStoreTest, AnUnusableDirectoryIsAnErrorNotACrash) {
  writeFile(dir.file("plain"), "x");
  for (const std::string& d : {dir.file("plain"), dir.file("plain") + "/sub", std::string()}) {
    const auto r = SqliteStore::open(d, {});
    EXPECT_FALSE(r) << d;
    // rfind from position 0 matches only at the start, so this asks for the prefix and not merely
    // for the word somewhere in the message.
    EXPECT_EQ(r.error.rfind("store: ", 0), 0u) << r.error;
  }
  // A missing directory is created.
  EXPECT_TRUE(SqliteStore::open(dir.file("new"), {}));
}

// Ways a save file is found damaged at start-up.
struct Damage {
  // Also names the test case, with its blanks turned into underscores.
  const char* name;
  // Runs on the closed save file, in place.
  void (*apply)(const std::string& file);
  // A part of the log line that must tell this damage from the others.
  const char* reason;
};
// GoogleTest finds this by its name and prints the case with it, instead of the raw bytes of the
// struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Builds a sound database with the wrong contents, so that only the store's own schema and value
// checks can object to it. The old file goes first, otherwise its prefs table would still be
// there.
void makeWrongSchema(const std::string& file, const char* sql) {
  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

const Damage damages[] = {
    {"garbage", [](const std::string& f) { writeFile(f, std::string(5000, 'x') + "not sqlite"); }, "not a database"},
    {"truncated", [](const std::string& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); },
     "malformed"},
    {"zero length", [](const std::string& f) { writeFile(f, ""); }, "the file is empty"},
    {"overwritten page",
     [](const std::string& f) {
       std::string bytes = readFile(f);
       // Pages are 4096 bytes, so this starts in the second page, leaves its first 8 bytes and
       // overwrites the next 592. The first page, with the file header and the schema, stays
       // whole, so the file still opens and the damage comes out in the integrity check.
       for (size_t i = 4096 + 8; i < 4096 + 600; ++i) bytes[i] = '\xff';
       writeFile(f, bytes);
     },
     "integrity check failed"},
    {"table missing", [](const std::string& f) { makeWrongSchema(f, "CREATE TABLE other(x)"); },
     "the prefs table is missing"},
    {"wrong columns",
     [](const std::string& f) { makeWrongSchema(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"); },
     "wrong columns"},
    {"trigger",
     [](const std::string& f) {
       // A trigger like this would delete the rows on the first changed value, so a schema with
       // extra objects is refused even though its prefs table is right.
       makeWrongSchema(f,
                       "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "CREATE TRIGGER t AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END");
     },
     "the schema holds more than the prefs table (trigger 't')"},
    {"second table",
     [](const std::string& f) {
       makeWrongSchema(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); CREATE TABLE x(y)");
     },
     "(table 'x')"},
    {"view",
     [](const std::string& f) {
       makeWrongSchema(f,
                       "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "CREATE VIEW v AS SELECT * FROM prefs");
     },
     "(view 'v')"},
    {"value not an integer",
     [](const std::string& f) {
       // SQLite lets an INTEGER column keep text that does not look like a number, so the declared
       // type alone does not prove that the values are integers.
       makeWrongSchema(f,
                       "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "INSERT INTO prefs VALUES('level', 'ten')");
     },
     "no 32-bit integer"},
};

class DamagedStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {
 protected:
  // A save of 200 keys, closed cleanly (so its backup is current), then damaged.
  void saveAndDamage() {
    {
      auto s = open();
      for (int i = 0; i < 200; ++i) s->SetInt("key" + std::to_string(i), i * 7);
    }
    GetParam().apply(db());
    logged.clear();
  }
  // However many things went wrong, opening says it in a single line, which must hold the reason
  // for this case and each of the given parts.
  void expectOneLine(const std::vector<std::string>& parts) {
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].find('\n'), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find(GetParam().reason), std::string::npos) << logged[0];
    for (const auto& p : parts) EXPECT_NE(logged[0].find(p), std::string::npos) << logged[0];
  }
};

TEST_P(DamagedStoreTest, IsMovedAsideAndTheBackupRestored) {
  saveAndDamage();
  // Read before open(), which moves the file away; the moved file must have the same bytes.
  const std::string damagedBytes = readFile(db());
  auto s = open();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->entries().size(), 200u);
  EXPECT_EQ(s->GetInt("key199"), 199 * 7);
  expectOneLine({"prefs.sqlite3.damaged-1", "restored 200 keys from the backup"});
  EXPECT_EQ(readFile(db() + ".damaged-1"), damagedBytes);  // kept for inspection, not deleted

  // The restored store works and is saved.
  s->SetInt("after", 1);
  s.reset();
  EXPECT_EQ(open()->GetInt("after"), 1);
}

TEST_P(DamagedStoreTest, WithoutABackupStartsEmptyAndSaysSo) {
  saveAndDamage();
  // One session leaves just this one backup, so after its removal there is nothing to restore
  // from.
  std::filesystem::remove(bak());
  auto s = open();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->entries().empty());
  expectOneLine({"prefs.sqlite3.damaged-1", "no backup, starting with an empty store"});
  s->SetInt("level", 3);
  s.reset();
  EXPECT_EQ(open()->GetInt("level"), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreTest, ::testing::ValuesIn(damages),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a case
                           // name: "zero length" becomes "zero_length".
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

TEST_F(SqliteStoreTest, ADamagedBackupIsMovedAsideToo) {
  {
    auto s = open();
    s->SetInt("level", 4);
  }
  writeFile(db(), "garbage");
  writeFile(bak(), "garbage too");
  auto s = open();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->entries().empty());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("backup"), std::string::npos);
  EXPECT_NE(logged[0].find("damaged too"), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("starting with an empty store"), std::string::npos) << logged[0];
  EXPECT_EQ(readFile(bak() + ".damaged-1"), "garbage too");
  EXPECT_EQ(readFile(db() + ".damaged-1"), "garbage");
}

TEST_F(SqliteStoreTest, SideFilesMoveWithTheDamagedFileAndNamesAreNotReused) {
  {
    auto s = open();
    s->SetInt("level", 4);
  }
  // The first number is taken, so the damaged file must become damaged-2, and its log and index
  // must take the same number to stay a set.
  writeFile(dir.file("prefs.sqlite3.damaged-1"), "an older casualty");
  writeFile(db(), "garbage");
  writeFile(db() + "-wal", "stale log");
  writeFile(db() + "-shm", "stale index");
  auto s = open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetInt("level"), 4);
  EXPECT_EQ(readFile(dir.file("prefs.sqlite3.damaged-1")), "an older casualty");
  EXPECT_EQ(readFile(dir.file("prefs.sqlite3.damaged-2")), "garbage");
  EXPECT_EQ(readFile(dir.file("prefs.sqlite3.damaged-2-wal")), "stale log");
  EXPECT_TRUE(std::filesystem::exists(dir.file("prefs.sqlite3.damaged-2-shm")));  // SQLite rewrites its index
  // SQLite finds a log by the file's name. A stale one left here would sit beside the restored
  // file, which it does not belong to.
  EXPECT_NE(readFile(db() + "-wal"), "stale log");
}

TEST_F(SqliteStoreTest, AMissingFileIsRestoredFromTheBackup) {
  {
    auto s = open();
    s->SetInt("level", 9);
  }
  std::filesystem::remove(db());
  auto s = open();
  EXPECT_EQ(s->GetInt("level"), 9);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("missing; restored 1 keys"), std::string::npos) << logged[0];
}

}  // namespace

namespace {

// Gives -1 for a file that is not there, so that a missing log is not taken for an empty one. The
// error_code form keeps file_size from throwing.
long fileSize(const std::string& f) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(f, ec);
  return ec ? -1 : static_cast<long>(n);
}

// A level's end leaves the log to the background thread: its size is polled for a while.
bool logCutSoon(const std::string& wal) {
  // At most 400 waits of 5 ms, about two seconds. A log that is missing counts as not cut.
  for (int i = 0; i < 400 && fileSize(wal) != 0; ++i) usleep(5000);
  return fileSize(wal) == 0;
}

TEST_F(SqliteStoreTest, EmptyingKeepsACopyAndABackupIsReplacedOnlyByAStorePlayedIn) {
  {
    auto s = open();
    s->SetInt("level", 12);
    s->SetInt("coinsInGame", 500);
  }
  ASSERT_EQ(readTable(bak()).at("level"), 12);
  {
    // The start-up wipe of a store whose layout marker was damaged.
    auto s = open();
    // Both keys came from an earlier session, so they are copied to wiped-1 before they go. The
    // layout marker set next does not count as play, which is why closing leaves the backup alone.
    s->DeleteAll();
    s->SetInt("Version5", 1);
    s->commitFrame();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("prefs.sqlite3.wiped-1"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("2 keys"), std::string::npos) << logged[0];
    EXPECT_EQ(readTable(dir.file("prefs.sqlite3.wiped-1")),
              (std::map<std::string, long long>{{"coinsInGame", 500}, {"level", 12}}));
    s->commitFrame();
  }
  // Closed without play: the backup still holds what was wiped.
  EXPECT_EQ(readTable(bak()).at("level"), 12);
  EXPECT_EQ(readTable(db()), (std::map<std::string, long long>{{"Version5", 1}}));

  {
    auto s = open();
    s->SetInt("level", 1);
    s->commitFrame();
  }
  // Played in: the new backup comes, and the one before it is kept.
  EXPECT_EQ(readTable(bak()), (std::map<std::string, long long>{{"Version5", 1}, {"level", 1}}));
  EXPECT_EQ(readTable(bak() + ".1").at("level"), 12);
  // Emptying a store with nothing saved copies nothing: a fresh store's first frame.
  logged.clear();
  auto s = open();
  // This wipe meets keys saved by an earlier session and accounts for the one log line. The second
  // meets only resetStore, set after it, so there is no wiped-3.
  s->DeleteAll();
  s->commitFrame();
  s->SetInt("resetStore", 1);
  s->DeleteAll();
  s->commitFrame();
  EXPECT_EQ(logged.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir.file("prefs.sqlite3.wiped-3")));
}

TEST_F(SqliteStoreTest, FirstStartWipeKeepsNoCopyOfKeysSetThisSession) {
  auto s = open();
  s->SetInt("resetStore", 1);  // set at start-up, before the layout marker is checked
  s->DeleteAll();
  s->SetInt("Version5", 1);
  s->commitFrame();
  EXPECT_TRUE(logged.empty()) << logged[0];
  EXPECT_FALSE(std::filesystem::exists(dir.file("prefs.sqlite3.wiped-1")));
  EXPECT_EQ(readTable(db()), (std::map<std::string, long long>{{"Version5", 1}}));
}

TEST_F(SqliteStoreTest, TheOlderBackupServesWhenTheNewerOneIsDamaged) {
  // The first session leaves level 3 in the backup; the second moves that to .bak.1 and writes
  // level 4. With the save and the newer backup both ruined, 3 is the best that is left.
  for (int level : {3, 4}) {
    auto s = open();
    s->SetInt("level", level);
  }
  ASSERT_EQ(readTable(bak() + ".1").at("level"), 3);
  writeFile(db(), "garbage");
  writeFile(bak(), "garbage too");
  auto s = open();
  EXPECT_EQ(s->GetInt("level"), 3);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("prefs.sqlite3.bak.damaged-1"), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("restored 1 keys from the backup prefs.sqlite3.bak.1"), std::string::npos) << logged[0];
}

TEST_F(SqliteStoreTest, TheJournalStaysShort) {
  auto s = open();
  for (int i = 0; i < 2000; ++i) {
    // The 2000 commits go round 300 keys, so the table stops growing while the log would not.
    s->SetInt("key" + std::to_string(i % 300), i);
    s->commitFrame();
  }
  // Without bounds the log grows to about a thousand pages (4 MB) before it is reused.
  const long bound = (SqliteStore::WalAutoCheckpointPages + 4) * (4096 + 24) + 32;
  EXPECT_GT(fileSize(db() + "-wal"), 0);
  // The bound is the log's 32-byte header and 4120 bytes for each frame (a 24-byte header and a
  // 4096-byte page), with four pages to spare over the limit.
  EXPECT_LE(fileSize(db() + "-wal"), bound);
  // A level's end folds it into the file and cuts it, once the frame has committed.
  s->SetInt("level", 1);
  s->checkpoint();
  // checkpoint() is only a request at this point. The level is not committed yet, so the log must
  // still be there until commitFrame() has run.
  EXPECT_GT(fileSize(db() + "-wal"), 0);
  s->commitFrame();
  EXPECT_TRUE(logCutSoon(db() + "-wal"));
  EXPECT_EQ(readTable(db()).at("level"), 1);
  EXPECT_TRUE(logged.empty());
}

TEST_F(SqliteStoreTest, AFrameAddsOnePageToTheJournalAndTheBackgroundFoldsItIn) {
  auto s = open();
  // Starting from an empty log makes the sizes below exact: any byte in it comes from the frames
  // of the loop.
  s->SetInt("level", 0);
  s->checkpoint();
  s->commitFrame();
  ASSERT_TRUE(logCutSoon(db() + "-wal"));
  // A changed value is rewritten in place: one page a frame, not its index's page as well.
  const int frames = SqliteStore::WalAutoCheckpointPages / 2 + 2;
  for (int i = 1; i <= frames; ++i) {
    s->SetInt("level", i);
    s->commitFrame();
    // Up to half the limit the background thread leaves the log alone, so its size can be checked:
    // 4152 bytes after the first frame, 8272 after the second. A replaced row would touch the
    // key's index too and double the growth.
    if (i < SqliteStore::WalAutoCheckpointPages / 2) {
      EXPECT_LE(fileSize(db() + "-wal"), 32 + i * (4096 + 24)) << i;
    }
  }
  // Past half the journal's length the file gains the frames without the frame checkpointing:
  // the file alone, copied without its journal, shows them.
  const std::string copy = dir.file("alone.sqlite3");
  long long seen = -1;
  // Up to 200 tries 10 ms apart, as the background thread works in its own time. Reading the
  // store's file in place would also read its log and prove nothing, hence the copy under another
  // name.
  for (int tries = 0; tries < 200 && seen < SqliteStore::WalAutoCheckpointPages / 2; ++tries) {
    writeFile(copy, readFile(db()));
    const auto rows = readTable(copy);
    seen = rows.count("level") ? rows.at("level") : -1;
    if (seen < SqliteStore::WalAutoCheckpointPages / 2) usleep(10000);
  }
  EXPECT_GE(seen, SqliteStore::WalAutoCheckpointPages / 2);
  EXPECT_EQ(s->GetInt("level"), frames);
  s.reset();
  EXPECT_EQ(readTable(db()).at("level"), frames);
  EXPECT_TRUE(logged.empty());
}

// A save as a killed game leaves it, with ten commits of "level" in its log, then damaged.
struct LogDamage {
  const char* name;
  // Changes the log's bytes in memory; the test then writes them beside the copied save.
  void (*apply)(std::string& wal);
  int level;           // what the reopened store holds; -1: less than the ten

  const char* report;  // what the line says; null: no line
};
void PrintTo(const LogDamage& d, std::ostream* os) { *os << d.name; }

// Frame n, counted from 0, starts at 32 + n * Frame, after the log's header: the fourth frame at
// 12392, the seventh at 24752.
constexpr size_t Frame = 24 + 4096;
// Checksums in the log run on from frame to frame, so recovery stops at the first bad one and
// drops all after it. A torn last frame is what a kill during a write leaves, so it costs one
// commit and no report. Damage with good commits behind it is reported, and a broken log header
// loses all ten.
const LogDamage logDamages[] = {
    {"intact", [](std::string&) {}, 10, nullptr},
    {"torn last frame", [](std::string& w) { w.resize(w.size() - 100); }, 9, nullptr},
    {"flipped page in the fourth frame", [](std::string& w) { w[32 + 3 * Frame + 24 + 100] ^= 0x10; }, -1,
     "commits in it were not replayed"},
    {"zeroed frame header", [](std::string& w) { std::fill_n(w.begin() + 32 + 6 * Frame, 24, '\0'); }, -1,
     "commits in it were not replayed"},
    {"flipped header", [](std::string& w) { w[12] ^= 0x01; }, 0, "none of its"},
};

class DamagedLogTest : public SqliteStoreTest, public ::testing::WithParamInterface<LogDamage> {};

TEST_P(DamagedLogTest, WhatRecoveryDropsIsReportedAndKept) {
  TempDir crashed;
  {
    auto s = open();
    for (int i = 1; i <= 10; ++i) {
      s->SetInt("level", i);
      s->commitFrame();
    }
    // Copied while the game runs: what a kill leaves on disk.
    std::filesystem::copy_file(db(), crashed.file("prefs.sqlite3"));
    std::string wal = readFile(db() + "-wal");
    // The cases write at fixed offsets, so the log must hold at least ten frames, 41232 bytes in
    // all.
    ASSERT_GE(wal.size(), 32 + 10 * Frame);
    GetParam().apply(wal);
    writeFile(crashed.file("prefs.sqlite3-wal"), wal);
  }
  // Taken before opening, because recovery goes on to change or remove the log; the copy set aside
  // has to match these bytes.
  const std::string damagedLog = readFile(crashed.file("prefs.sqlite3-wal"));
  logged.clear();
  SqliteStoreOptions o;
  o.log = [this](const std::string& line) { logged.push_back(line); };
  auto r = SqliteStore::open(crashed.path.string(), std::move(o));
  ASSERT_TRUE(r) << r.error;
  if (GetParam().level >= 0)
    EXPECT_EQ(r.store->GetInt("level"), GetParam().level);
  else
    EXPECT_LT(r.store->GetInt("level"), 10);
  if (!GetParam().report) {
    EXPECT_TRUE(logged.empty()) << logged[0];
    return;
  }
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("prefs.sqlite3-wal is damaged"), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find(GetParam().report), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("copied the file and its log to prefs.sqlite3.damaged-1"), std::string::npos);
  EXPECT_EQ(readFile(crashed.file("prefs.sqlite3.damaged-1-wal")), damagedLog);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedLogTest, ::testing::ValuesIn(logDamages), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

TEST_F(SqliteStoreTest, ASecondStoreOnTheDirectoryIsRefusedBeforeTouchingIt) {
  auto first = open();
  first->SetInt("level", 33);
  first->commitFrame();
  // The file and its log together, so that a refused open that wrote to either of them would show.
  const std::string before = readFile(db()) + readFile(db() + "-wal");
  auto second = SqliteStore::open(dir.path.string(), {});
  EXPECT_FALSE(second);
  // Tells this refusal apart from a directory that cannot be used, which also gives no store.
  EXPECT_TRUE(second.busy);
  EXPECT_NE(second.error.find("another instance of the game is using"), std::string::npos) << second.error;
  EXPECT_EQ(readFile(db()) + readFile(db() + "-wal"), before);
  first.reset();
  EXPECT_EQ(open()->GetInt("level"), 33);
}

// What can stand where the store keeps a file, other than the file.
struct NotAFile {
  const char* name;
  const char* entry;  // file name in the data directory
  // Gets both paths, but only the link uses the outside one.
  void (*make)(const std::string& at, const std::string& outside);
  const char* kind;
};
void PrintTo(const NotAFile& n, std::ostream* os) { *os << n.name; }

void makeDir(const std::string& at, const std::string&) { std::filesystem::create_directory(at); }
void makeLink(const std::string& at, const std::string& outside) { std::filesystem::create_symlink(outside, at); }
// Opening a named pipe can block until its other end is opened, so this case also shows that
// start-up does not hang on one.
void makeFifo(const std::string& at, const std::string&) { ::mkfifo(at.c_str(), 0600); }

const NotAFile notFiles[] = {
    {"directory as backup", "prefs.sqlite3.bak", makeDir, "a directory"},
    {"link as backup", "prefs.sqlite3.bak", makeLink, "a symbolic link"},
    {"link as save", "prefs.sqlite3", makeLink, "a symbolic link"},
    {"directory as save", "prefs.sqlite3", makeDir, "a directory"},
    {"pipe as save", "prefs.sqlite3", makeFifo, "a named pipe"},
    {"directory as log", "prefs.sqlite3-wal", makeDir, "a directory"},
    {"link as index", "prefs.sqlite3-shm", makeLink, "a symbolic link"},
};

class NotAFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<NotAFile> {};

TEST_P(NotAFileTest, IsMovedAsideNeverFollowedAndTheGameGoesOn) {
  {
    auto s = open();
    s->SetInt("level", 5);
  }
  TempDir elsewhere;
  const std::string outside = elsewhere.file("target");
  // The link's target is a good save of someone else's that must not be written.
  std::filesystem::copy_file(db(), outside);
  const std::string outsideBytes = readFile(outside);
  const std::string at = dir.file(GetParam().entry);
  // After a clean close there is no log or index; remove() then does nothing and the entry is made
  // in the free place.
  std::filesystem::remove(at);
  GetParam().make(at, outside);
  logged.clear();

  auto s = open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetInt("level"), 5);  // kept, or restored from the backup
  ASSERT_EQ(logged.size(), 1u);
  const std::string want = std::string(GetParam().entry) + " is " + GetParam().kind +
                           ", not a file; moved it to " + GetParam().entry + ".damaged-1";
  EXPECT_NE(logged[0].find(want), std::string::npos) << logged[0];
  // symlink_status looks at the link itself; plain exists() would follow it to the target.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(at + ".damaged-1")));

  s->SetInt("level", 6);
  // Writes the save and the backup again, so a link still in use in either place would change the
  // outside file, which is compared below.
  s->flush();
  EXPECT_TRUE(s->healthy());
  s.reset();
  EXPECT_EQ(readTable(db()).at("level"), 6);
  EXPECT_EQ(readTable(bak()).at("level"), 6);
  EXPECT_EQ(readFile(outside), outsideBytes);
  EXPECT_EQ(logged.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotAFileTest, ::testing::ValuesIn(notFiles), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

// Runs body in a child process as a user who cannot write dir (root writes everywhere).
// The child's exit status is the result: 0 when every check held.
int asUserWithoutWriteAccess(const std::string& dir, const std::function<int()>& body) {
  const bool root = ::geteuid() == 0;
  if (root) {
    // The unprivileged user must own the files to read them, as they are open to their owner only.
    // lchown changes a link itself and not what it points to.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) ::lchown(e.path().c_str(), 65534, 65534);
    ::chown(dir.c_str(), 65534, 65534);
  }
  ::chmod(dir.c_str(), 0500);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group has to change first: once the user is no longer root, setgid would be refused.
    // Status 99 means that the change of user failed, not one of the checks in body.
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::chmod(dir.c_str(), 0700);
  // 100 stands for a child that did not exit by itself, such as one killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(SqliteStoreTest, AReadOnlyDirectoryWithAGoodSavePlaysWithoutSaving) {
  {
    auto s = open();
    s->SetInt("level", 7);
    s->SetInt("coinsInGame", 40);
  }
  const std::string before = readFile(db());
  // No store is open here, which matters for fork(): the child gets only the calling thread, so a
  // background thread would be missing in it. The returned numbers 1 to 4 tell which check failed.
  const int rc = asUserWithoutWriteAccess(dir.path.string(), [&] {
    std::vector<std::string> lines;
    SqliteStoreOptions o;
    o.log = [&](const std::string& l) { lines.push_back(l); };
    auto r = SqliteStore::open(dir.path.string(), std::move(o));
    if (!r) return 1;
    if (r.store->GetInt("level") != 7 || r.store->GetInt("coinsInGame") != 40 || !r.store->readOnly()) return 2;
    r.store->SetInt("level", 8);
    r.store->commitFrame();
    r.store->DeleteAll();
    r.store->commitFrame();
    r.store->flush();
    // The session still behaves normally in memory: after DeleteAll the level is gone and the
    // default comes back, though the file keeps its 7.
    if (r.store->GetInt("level", -1) != -1) return 3;
    r.store.reset();
    // Two commits and a flush could not save anything, yet the one line from opening is all that
    // is said.
    if (lines.size() != 1 || lines[0].find("read-only: playing on, but progress will not be saved") == std::string::npos)
      return 4;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(readFile(db()), before);
  EXPECT_EQ(open()->GetInt("level"), 7);
}

}  // namespace

namespace {

TEST_F(SqliteStoreTest, ADamagedBackupBesideAGoodSaveIsFoundAtOpen) {
  for (int level : {3, 4}) {
    auto s = open();
    s->SetInt("level", level);
  }
  // Neither the save nor the newer backup is touched, so nothing needs restoring; opening must
  // still look at this file, or the damage would be found only when it was needed.
  writeFile(bak() + ".1", "garbage");
  logged.clear();
  auto s = open();
  EXPECT_EQ(s->GetInt("level"), 4);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("the backup prefs.sqlite3.bak.1 is damaged (not a database); moved it to "
                           "prefs.sqlite3.bak.1.damaged-1"),
            std::string::npos)
      << logged[0];
  s->SetInt("level", 5);
  s->flush();
  EXPECT_EQ(logged.size(), 1u);  // nothing more to say when the backups rotate
  // The flush wrote level 5 as the new backup and moved the one with level 4 into the place the
  // damaged file had left.
  EXPECT_EQ(readTable(bak() + ".1").at("level"), 4);
  EXPECT_EQ(readFile(bak() + ".1.damaged-1"), "garbage");
}

}  // namespace

namespace {

TEST_F(SqliteStoreTest, TheLogOfASaveCutToOneByteIsKeptBesideIt) {
  TempDir crashed;
  {
    auto s = open();
    for (int i = 1; i <= 5; ++i) {
      s->SetInt("level", i);
      s->commitFrame();
      if (i == 1) s->flush();  // the file holds the schema; the log only the later pages
    }
    // One byte is not a database any more, while the log beside it is whole and may be all that is
    // left of the progress.
    writeFile(crashed.file("prefs.sqlite3"), readFile(db()).substr(0, 1));
    std::filesystem::copy_file(db() + "-wal", crashed.file("prefs.sqlite3-wal"));
  }
  const std::string log = readFile(crashed.file("prefs.sqlite3-wal"));
  SqliteStoreOptions o;
  o.log = [this](const std::string& line) { logged.push_back(line); };
  logged.clear();
  auto r = SqliteStore::open(crashed.path.string(), std::move(o));
  ASSERT_TRUE(r) << r.error;
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("moved it to prefs.sqlite3.damaged-1"), std::string::npos) << logged[0];
  // The log must be set aside with its file and unchanged. Opening a file this short could
  // otherwise lose it, which is what the spare copy named .keep guards against; that copy must not
  // stay behind.
  EXPECT_EQ(readFile(crashed.file("prefs.sqlite3.damaged-1-wal")), log);
  EXPECT_FALSE(std::filesystem::exists(crashed.file("prefs.sqlite3-wal.keep")));
  r.store.reset();
  // A sound file with a log: the spare copy goes once the log has been read.
  auto again = open();
  EXPECT_EQ(again->GetInt("level"), 5);
  EXPECT_FALSE(std::filesystem::exists(dir.file("prefs.sqlite3-wal.keep")));
}

}  // namespace
