#include "engine/store/SqliteStore.h"

#include <sys/stat.h>

#include <climits>

#include "StoreTestUtil.h"

using namespace eng;
using eng::test::readFile;
using eng::test::readTable;
using eng::test::TempDir;
using eng::test::writeFile;

namespace {

class SqliteStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::vector<std::string> logged;

  std::unique_ptr<SqliteStore> open(SqliteStoreOptions options = {}) {
    options.log = [this](const std::string& line) { logged.push_back(line); };
    auto r = SqliteStore::open(dir.path.string(), std::move(options));
    EXPECT_TRUE(r) << r.error;
    return std::move(r.store);
  }
  std::string db() const { return dir.file("prefs.sqlite3"); }
  std::string bak() const { return dir.file("prefs.sqlite3.bak"); }
};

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
  const std::vector<std::pair<std::string, int>> want = {
      {"coinsInGame", INT_MAX}, {"debt", INT_MIN}, {"level", 8}, {"zero", 0}};
  EXPECT_EQ(s->entries(), want);
  EXPECT_TRUE(s->HasKey("zero"));
  EXPECT_EQ(s->GetInt("zero", 5), 0);
  EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(SqliteStoreTest, WritesAreReadableAtOnceAndReachDiskOnlyAtCommitFrame) {
  auto s = open();
  s->SetInt("a", 1);
  s->SetInt("b", 2);
  EXPECT_EQ(s->GetInt("a"), 1);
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
  EXPECT_EQ(readTable(db()).size(), 2u);  // nothing on disk until the frame ends
  s->commitFrame();
  EXPECT_EQ(readTable(db()), (std::map<std::string, long long>{{"Version5", 1}}));
  s.reset();
  EXPECT_EQ(open()->entries(), (std::vector<std::pair<std::string, int>>{{"Version5", 1}}));
}

TEST_F(SqliteStoreTest, FilesAreReadableByTheOwnerOnly) {
  const mode_t old = ::umask(0);
  {
    auto s = open();
    s->SetInt("coinsInGame", 5);
    s->commitFrame();  // first commit also writes the backup
    for (const std::string& f : {db(), db() + "-wal", bak()}) {
      struct stat st;
      ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
  }
  ::umask(old);
}

TEST_F(SqliteStoreTest, BackupIsWrittenAtMostOnceAMinuteAndAtFlush) {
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
  o.busyTimeoutMs = 10;
  auto s = open(std::move(o));
  s->SetInt("a", 1);
  s->commitFrame();
  logged.clear();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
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
    EXPECT_EQ(r.error.rfind("store: ", 0), 0u) << r.error;
  }
  // A missing directory is created.
  EXPECT_TRUE(SqliteStore::open(dir.file("new"), {}));
}

// Ways a save file is found damaged at start-up.
struct Damage {
  const char* name;
  void (*apply)(const std::string& file);
  const char* reason;
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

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
       for (size_t i = 4096 + 8; i < 4096 + 600; ++i) bytes[i] = '\xff';
       writeFile(f, bytes);
     },
     "integrity check failed"},
    {"table missing", [](const std::string& f) { makeWrongSchema(f, "CREATE TABLE other(x)"); },
     "the prefs table is missing"},
    {"wrong columns",
     [](const std::string& f) { makeWrongSchema(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"); },
     "wrong columns"},
    {"value not an integer",
     [](const std::string& f) {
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
  void expectOneLine(const std::vector<std::string>& parts) {
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].find('\n'), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find(GetParam().reason), std::string::npos) << logged[0];
    for (const auto& p : parts) EXPECT_NE(logged[0].find(p), std::string::npos) << logged[0];
  }
};

TEST_P(DamagedStoreTest, IsMovedAsideAndTheBackupRestored) {
  saveAndDamage();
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
