/*
 * Checks the event sender that writes a JSON-lines file and the recording one that keeps events in
 * memory. Events built with add() go through logEvent(), and the file is read back with lines()
 * after a flush or after the sender has closed, since neither point leaves anything unsent. The
 * expected text is compared byte for byte, then parsed again. The sink passed to open() collects
 * the sender's own messages, so an empty list means that it had nothing to complain of.
 */
#include "engine/services/Analytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/TempDir.h"

using namespace eng;

namespace {

// getline drops the newline, and a file that cannot be opened gives an empty list, so a missing
// log shows up as a wrong line count.
std::vector<std::string> lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The parameters are not in alphabetical order (level_random comes before level_number), so a
// writer that sorted its keys would fail the order checks. Zero and a negative number are among
// the values.
AnalyticsEvent levelStart() {
  return AnalyticsEvent{"level_start", {}}
      .add("level_count", 1)
      .add("level_loop", 1)
      .add("level_name", "level_3")
      .add("level_random", 0)
      .add("level_number", -3);
}

TEST(AnalyticsTest, EachEventIsOneJsonLineWithItsParametersInOrder) {
  TempDir dir;
  std::vector<std::string> logged;
  auto opened = LocalAnalytics::open(dir.path.string(), [&](const std::string& l) { logged.push_back(l); });
  ASSERT_TRUE(opened) << opened.error;
  auto& a = *opened.analytics;
  const auto file = dir.path / "analytics.jsonl";

  a.logEvent(levelStart());
  a.flush();
  // On disk as soon as it is flushed, not when the sender closes.
  ASSERT_EQ(lines(file),
            std::vector<std::string>{"{\"event\":\"level_start\",\"params\":{\"level_count\":1,\"level_loop\":1,"
                                     "\"level_name\":\"level_3\",\"level_random\":0,\"level_number\":-3}}"});

  // One value with a quote, a backslash, a newline, a tab, a control byte, a valid two-byte UTF-8
  // character and the byte ff, which is never valid UTF-8. The valid character passes unchanged;
  // the bad byte becomes the replacement character ef bf bd, as JSON text must be valid UTF-8.
  const std::string nasty = std::string("a\"b\\c\nd\te\x01 \xc3\xa9 \xff end");
  a.logEvent(AnalyticsEvent{"skin_unlock", {}}.add("skin_name", nasty).add("k\"ey", "v"));
  a.flush();
  const auto all = lines(file);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1],
            "{\"event\":\"skin_unlock\",\"params\":{\"skin_name\":\"a\\\"b\\\\c\\nd\\te\\u0001 \xc3\xa9 \xef\xbf\xbd end\","
            "\"k\\\"ey\":\"v\"}}");

  // Every line is valid JSON that reads back to what was sent.
  const auto parsed = nlohmann::ordered_json::parse(all[1]);
  EXPECT_EQ(parsed["params"]["skin_name"], "a\"b\\c\nd\te\x01 \xc3\xa9 \xef\xbf\xbd end");
  const auto first = nlohmann::ordered_json::parse(all[0]);
  std::vector<std::string> keys;
  for (const auto& [k, v] : first["params"].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"level_count", "level_loop", "level_name", "level_random", "level_number"}));
  EXPECT_TRUE(logged.empty());

  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AnalyticsTest, ReopeningAppendsAndAnUnusableDirectoryIsAnError) {
  TempDir dir;
  for (int run = 0; run < 2; ++run) {
    auto opened = LocalAnalytics::open(dir.path.string());
    ASSERT_TRUE(opened);
    opened.analytics->logEvent(levelStart());
  }  // closing sends what was not flushed
  EXPECT_EQ(lines(dir.path / "analytics.jsonl").size(), 2u);

  // The log is a regular file, so no directory can exist below it and open() has to fail.
  const auto bad = LocalAnalytics::open((dir.path / "analytics.jsonl" / "sub").string());
  EXPECT_FALSE(bad);
  EXPECT_NE(bad.error.find("cannot open"), std::string::npos) << bad.error;
}

TEST(AnalyticsTest, RecordingKeepsEventsAndWhatWasFlushed) {
  RecordingAnalytics a;
  a.logEvent(levelStart());
  a.flush();
  a.logEvent(AnalyticsEvent{"level_finish", {}}.add("result", "win"));
  ASSERT_EQ(a.events().size(), 2u);
  EXPECT_EQ(a.events()[0], levelStart());
  EXPECT_EQ(a.flushed(), 1u);
}

}  // namespace

namespace {

TEST(AnalyticsTest, TheLogRotatesAtItsLimitKeepingOneOlderFile) {
  TempDir dir;
  const auto file = dir.path / "analytics.jsonl";
  const auto older = dir.path / "analytics.jsonl.1";
  const auto event = [](int i) { return AnalyticsEvent{"level_start", {}}.add("level_count", i); };
  // Numbers from 100 to 130 all have three digits, so each line has this same size; the 1 is for
  // the newline.
  const size_t lineSize = toJsonLine(event(100)).size() + 1;
  std::vector<std::string> logged;
  const auto sink = [&](const std::string& l) { logged.push_back(l); };
  {
    auto a = LocalAnalytics::open(dir.path.string(), sink).analytics;
    a->setLogLimit(static_cast<long>(lineSize * 10));
    // Events 100-109 fill the first file and 110-119 the second; the second rotation drops the
    // first file, and 120-124 stay in the current one.
    for (int i = 100; i < 125; ++i) a->logEvent(event(i));
    a->flush();
  }
  // 25 events in files of ten: the newest five, and the ten before them.
  std::vector<std::string> want;
  for (int i = 110; i < 125; ++i) want.push_back(toJsonLine(event(i)));
  std::vector<std::string> got = lines(older);
  for (const auto& l : lines(file)) got.push_back(l);
  EXPECT_EQ(got, want);
  EXPECT_EQ(lines(file).size(), 5u);

  // A reopened log counts what it holds already.
  {
    auto a = LocalAnalytics::open(dir.path.string(), sink).analytics;
    a->setLogLimit(static_cast<long>(lineSize * 10));
    // The five lines already there and 125-129 make ten, so 130 causes the rotation: the older
    // file then starts at 120 and the new one holds a single line.
    for (int i = 125; i < 131; ++i) a->logEvent(event(i));
  }
  EXPECT_EQ(lines(file).size(), 1u);
  EXPECT_EQ(lines(older).size(), 10u);
  EXPECT_EQ(lines(older).front(), toJsonLine(event(120)));
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
    ++files;
    struct stat st;
    ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
  }
  EXPECT_EQ(files, 2u);
  EXPECT_TRUE(logged.empty());
}

}  // namespace
