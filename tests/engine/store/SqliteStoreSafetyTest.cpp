// Saves that read well but cannot be written, full disks, and valid files that hold less than
// their backups.
#include <sys/stat.h>

#include "FullDiskVfs.h"
#include "SyncedVfs.h"
#include "StoreTestUtil.h"
#include "engine/store/SqliteStore.h"

using namespace eng;
using eng::test::readFile;
using eng::test::readTable;
using eng::test::writeFile;

namespace {

class StoreSafetyTest : public eng::test::StoreFixture {
 protected:
  // Progress is the level: a file that holds less of it than a backup is not trusted.
  std::unique_ptr<SqliteStore> open() {
    SqliteStoreOptions options;
    options.progress = [](const StoreRows& rows) {
      const auto it = rows.find("level");
      return std::vector<long long>{it == rows.end() ? 0 : it->second};
    };
    return StoreFixture::open(std::move(options));
  }
  // Two sessions: the backups hold levels 4 (.bak.1) and 5 (.bak), the file level 5.
  void playToLevel5() {
    for (int level : {4, 5}) {
      auto s = open();
      s->SetInt("level", level);
      s->SetInt("Version5", 1);
    }
    logged.clear();
  }

 public:
  void sql(const std::string& file, const char* statement) {
    sqlite3* d = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &d), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(d, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(d);
    sqlite3_close(d);
  }
  static void poke(const std::string& file, long offset, char byte) {
    std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), static_cast<size_t>(offset));
    bytes[static_cast<size_t>(offset)] = byte;
    writeFile(file, bytes);
  }
 protected:
  void expectOneLine(const std::string& part) {
    ASSERT_EQ(logged.size(), 1u) << (logged.empty() ? "" : logged[1]);
    EXPECT_NE(logged[0].find(part), std::string::npos) << logged[0];
  }
};

// Each kind of fault in a valid-looking file: the store is set aside with one line and the
// progress comes back from a backup, the next session saves again.
struct Fault {
  const char* name;
  void (*apply)(StoreSafetyTest&, const std::string& file);
  const char* said;
  int level;  // restored
};

class StoreFaultTest : public StoreSafetyTest, public ::testing::WithParamInterface<Fault> {};

const Fault faults[] = {
    // One bit in the header's write version: SQLite would open the file read-only.
    {"write version", [](StoreSafetyTest&, const std::string& f) { StoreSafetyTest::poke(f, 18, 3); },
     "which cannot be written", 5},
    {"read version", [](StoreSafetyTest&, const std::string& f) { StoreSafetyTest::poke(f, 19, 3); },
     "which cannot be written", 5},
    // A changed value with a sound file around it.
    {"changed value",
     [](StoreSafetyTest& t, const std::string& f) { t.sql(f, "UPDATE prefs SET value = 0 WHERE key = 'Version5'"); },
     "do not match their checksum", 5},
    {"emptied table", [](StoreSafetyTest& t, const std::string& f) { t.sql(f, "DELETE FROM prefs"); },
     "holds less progress than the backup prefs.sqlite3.bak;", 5},
    // An older, sound copy put in place of the save (it has its checksum).
    {"older copy",
     [](StoreSafetyTest&, const std::string& f) {
       std::filesystem::remove(f + "-wal");
       std::filesystem::remove(f + "-shm");
       std::filesystem::copy_file(f + ".bak.1", f, std::filesystem::copy_options::overwrite_existing);
     },
     "holds less progress", 5},
};

TEST_P(StoreFaultTest, IsSetAsideAndTheProgressRestored) {
  playToLevel5();
  GetParam().apply(*this, db());
  {
    auto s = open();
    EXPECT_EQ(s->GetInt("level"), GetParam().level);
    expectOneLine(GetParam().said);
    EXPECT_NE(logged[0].find("moved it to prefs.sqlite3.damaged-1"), std::string::npos) << logged[0];
    EXPECT_TRUE(std::filesystem::exists(db() + ".damaged-1"));
    s->SetInt("level", 6);
    s->commitFrame();
    EXPECT_TRUE(s->healthy());
  }
  logged.clear();
  EXPECT_EQ(open()->GetInt("level"), 6);
  EXPECT_TRUE(logged.empty()) << logged[0];
  EXPECT_EQ(readTable(bak()).at("level"), 6);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFaultTest, ::testing::ValuesIn(faults), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

TEST_F(StoreSafetyTest, AnUnwritableBackupIsPassedOverForTheNextOne) {
  playToLevel5();
  poke(bak(), 18, 3);
  writeFile(db(), "garbage");
  auto s = open();
  EXPECT_EQ(s->GetInt("level"), 4);
  expectOneLine("restored 2 keys from the backup prefs.sqlite3.bak.1");
  EXPECT_NE(logged[0].find("the backup prefs.sqlite3.bak is damaged too (its header"), std::string::npos)
      << logged[0];
  s->SetInt("level", 5);
  s->commitFrame();
  EXPECT_TRUE(s->healthy());
}

TEST_F(StoreSafetyTest, TheGameEmptyingItsStoreIsNotALossAndKeepsTheBackups) {
  playToLevel5();
  {
    auto s = open();
    s->DeleteAll();
    s->SetInt("Version5", 1);
    s->commitFrame();
    s->SetInt("level", 1);
  }
  // The backups still hold the progress the store was emptied of.
  EXPECT_EQ(readTable(bak()).at("level"), 5);
  EXPECT_EQ(readTable(bak() + ".1").at("level"), 4);
  expectOneLine("wiped-1");  // keeping the backups then goes without saying
  logged.clear();
  {
    // The emptied store opens as it is: the game said why it holds less.
    auto s = open();
    EXPECT_EQ(s->GetInt("level"), 1);
    s->SetInt("level", 6);
  }
  EXPECT_EQ(logged.size(), 0u) << logged[0];
  EXPECT_EQ(readTable(bak()).at("level"), 6);
  EXPECT_EQ(readTable(bak() + ".1").at("level"), 5);
  // Caught up: the mark has gone, so a later loss is found again.
  sql(db(), "DELETE FROM prefs");
  EXPECT_EQ(open()->GetInt("level"), 6);
  expectOneLine("holds less progress");
}

TEST_F(StoreSafetyTest, ASaveFromBeforeTheChecksumOpensAndGainsOne) {
  {
    sqlite3* d = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &d), SQLITE_OK);
    sqlite3_exec(d, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs VALUES('level', 9)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(d);
  }
  EXPECT_EQ(open()->GetInt("level"), 9);
  EXPECT_TRUE(logged.empty()) << logged[0];
  sql(db(), "UPDATE prefs SET value = 2 WHERE key = 'level'");
  open();
  expectOneLine("do not match their checksum");
}

TEST_F(StoreSafetyTest, AFirstStartKilledBeforeItsFileWasWholeIsAFirstStartAgain) {
  // What a start killed while creating the file leaves beside it.
  writeFile(db() + "-new", "");
  writeFile(db() + "-new-journal", "x");
  auto s = open();
  EXPECT_TRUE(s->entries().empty());
  EXPECT_TRUE(logged.empty()) << logged[0];
  EXPECT_FALSE(std::filesystem::exists(db() + "-new"));
  EXPECT_FALSE(std::filesystem::exists(db() + "-new-journal"));
}

// A power cut right after a level's end, before the background thread has done anything: only
// what was synced is left, and it holds the won level.
TEST_F(StoreSafetyTest, ALevelsEndSurvivesAPowerCutWithoutTheBackgroundsWork) {
  {
    auto s = open();
    s->SetInt("level", 1);
  }  // closed: all of it in the file
  eng::test::SyncedVfs vfs;
  auto s = open();
  vfs.holdOthers();
  const auto afterCut = [&](const char* key) {
    TempDir cut;
    for (const std::string side : {"", "-wal"}) {
      std::string bytes;
      if (vfs.synced(db() + side, bytes)) writeFile(cut.file("prefs.sqlite3" + side), bytes);
    }
    std::vector<std::string> said;
    SqliteStoreOptions options;
    options.log = [&said](const std::string& line) { said.push_back(line); };
    auto r = SqliteStore::open(cut.path.string(), std::move(options));
    EXPECT_TRUE(r) << r.error;
    EXPECT_TRUE(said.empty()) << said[0];
    return r ? r.store->GetInt(key, -1) : -2;
  };
  // An ordinary frame survives the game being killed, not a power cut.
  s->SetInt("coinsInGame", 40);
  s->commitFrame();
  EXPECT_EQ(afterCut("coinsInGame"), -1);
  const int logSyncs = vfs.syncsOf(db() + "-wal"), fileSyncs = vfs.syncsOf(db());
  s->SetInt("level", 2);
  s->checkpoint();
  s->commitFrame();
  EXPECT_EQ(afterCut("level"), 2);
  EXPECT_EQ(afterCut("coinsInGame"), 40);
  // One sync of the log; the file's are the background's.
  EXPECT_EQ(vfs.syncsOf(db() + "-wal"), logSyncs + 1);
  EXPECT_EQ(vfs.syncsOf(db()), fileSyncs);
  vfs.release();
  s.reset();
  EXPECT_EQ(readTable(db()).at("level"), 2);
  EXPECT_TRUE(logged.empty()) << logged[0];
}

TEST_F(StoreSafetyTest, OnAFullDiskTheLogShrinksNothingIsLeftBehindAndSavingResumes) {
  eng::test::FullDiskVfs vfs;
  auto s = open();
  for (int i = 0; i < 50; ++i) s->SetInt("key" + std::to_string(i), i);
  s->flush();  // the file has its pages; what follows goes to the log
  for (int i = 0; i < 50; ++i) s->SetInt("key" + std::to_string(i), i + 1);
  s->commitFrame();
  ASSERT_GT(std::filesystem::file_size(db() + "-wal"), 0u);
  logged.clear();

  eng::test::FullDiskVfs::full = true;
  s->SetInt("level", 7);
  s->commitFrame();
  s->SetInt("coinsInGame", 3);
  s->commitFrame();
  s->flush();
  EXPECT_FALSE(s->healthy());
  EXPECT_EQ(s->unsavedChanges(), 2);
  expectOneLine("cannot save");
  EXPECT_EQ(std::filesystem::file_size(db() + "-wal"), 0u);  // folded into the file, cut
  EXPECT_EQ(readTable(db()).at("key49"), 50);

  eng::test::FullDiskVfs::full = false;
  s->commitFrame();
  EXPECT_TRUE(s->healthy());
  EXPECT_EQ(s->unsavedChanges(), 0);
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[1].find("works again"), std::string::npos) << logged[1];
  EXPECT_EQ(readTable(db()).at("level"), 7);

  // A backup that cannot be written leaves no part of itself.
  eng::test::FullDiskVfs::full = true;
  std::filesystem::remove(bak());
  s->SetInt("level", 8);
  s->flush();
  for (const auto& e : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(e.path().filename().string().find("-tmp"), std::string::npos) << e.path();
  EXPECT_FALSE(std::filesystem::exists(bak()));
  eng::test::FullDiskVfs::full = false;
  s->SetInt("level", 9);
  s->flush();
  EXPECT_EQ(readTable(bak()).at("level"), 9);
}

}  // namespace
