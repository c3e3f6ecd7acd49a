#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/TempDir.h"
#include "engine/store/SqliteStore.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng::test {

using ::TempDir;

// The committed rows of a prefs table, read through a separate connection as a later process would.
inline std::map<std::string, long long> readTable(const std::string& file) {
  std::map<std::string, long long> rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  while (s && sqlite3_step(s) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    // The store's own rows (its checksum, the emptied mark) are not the game's.
    if (key.rfind('\x01', 0) == 0) continue;
    rows.emplace(std::move(key), sqlite3_column_int64(s, 1));
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

// A store in a fresh folder whose log lines are kept for the test to read.
class StoreFixture : public ::testing::Test {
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

inline void writeFile(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string readFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace eng::test
