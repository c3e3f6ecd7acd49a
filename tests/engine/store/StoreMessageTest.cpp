// The store's lines quote SQLite, which may quote the damaged file: they stay one line.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "StoreTestUtil.h"
#include "engine/store/SqliteStore.h"

using namespace eng;

TEST(StoreMessages, BytesFromADamagedFileAreEscaped) {
  test::TempDir dir;
  const std::string file = dir.file(SqliteStore::FileName);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The quoted table name holds an escape byte and a line feed, so an SQLite message that names
    // the table would carry both.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                           "CREATE TABLE \"bad\x1b[2J\nname\"(x);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // Break the second table's statement so that reading the schema fails and names it.
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t at = bytes.find("name\"(x)");
  ASSERT_NE(at, std::string::npos);
  // Offset 5 skips `name"`, so `(x)` becomes `(((`. The equal length keeps the stored record and
  // page offsets valid, and only the SQL text breaks.
  bytes.replace(at + 5, 3, "(((");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::vector<std::string> lines;
  SqliteStoreOptions o;
  o.log = [&](const std::string& l) { lines.push_back(l); };
  auto opened = SqliteStore::open(dir.path.string(), o);
  std::string all = opened ? "" : opened.error + "\n";
  for (const auto& l : lines) all += l + "\n";
  // Without this, the checks below could pass just because no message quoted the name. The text
  // may come from the open error or a log line, as the test accepts either outcome of open.
  EXPECT_NE(all.find("malformed database schema (bad"), std::string::npos) << all;
  for (const auto& l : lines) EXPECT_EQ(l.find_first_of("\n\x1b"), std::string::npos) << l;
  if (!opened) {
    EXPECT_EQ(opened.error.find_first_of("\n\x1b"), std::string::npos);
  }
}
