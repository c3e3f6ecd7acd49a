#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/data/TextFile.h"

using namespace eng;

namespace {

std::filesystem::path tempDir() {
  const auto d = std::filesystem::temp_directory_path() / ("dockhop-textfile-" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d;
}

void write(const std::filesystem::path& p, const std::string& bytes) {
  FILE* f = std::fopen(p.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

TEST(TextFile, ReadsBytesAsTheyAre) {
  const auto d = tempDir();
  const std::string bytes("line\r\n\0tail\xff", 12);
  write(d / "a.txt", bytes);
  write(d / "empty.txt", "");
  std::string text, err;
  ASSERT_TRUE(readTextFile((d / "a.txt").string(), text, err)) << err;
  EXPECT_EQ(text, bytes);
  ASSERT_TRUE(readTextFile((d / "empty.txt").string(), text, err)) << err;
  EXPECT_EQ(text, "");
  // A file that does not know its size is read to its end.
  ASSERT_TRUE(readTextFile("/proc/self/status", text, err)) << err;
  EXPECT_NE(text.find("Pid:"), std::string::npos);
  std::filesystem::remove_all(d);
}

TEST(TextFile, FailuresAreOneLineNamingTheFile) {
  const auto d = tempDir();
  write(d / "locked.txt", "secret");
  ::chmod((d / "locked.txt").c_str(), 0);
  struct Case {
    std::string file, error;
  };
  std::vector<Case> cases = {
      {d.string(), d.string() + ": is a directory, not a file"},
      {(d / "missing.txt").string(), (d / "missing.txt").string() + ": cannot be read (No such file or directory)"},
      // Opens, then fails to read (address 0 is not mapped): what a bad disk looks like.
      {"/proc/self/mem", "/proc/self/mem: cannot be read (Input/output error)"},
      {"", ": no file named"},
      {(d / "bad\nname").string(), (d / "bad\\nname").string() + ": cannot be read (No such file or directory)"},
  };
  if (::geteuid() != 0)  // root reads it anyway
    cases.push_back({(d / "locked.txt").string(), (d / "locked.txt").string() + ": cannot be read (Permission denied)"});
  for (const Case& c : cases) {
    std::string text = "stale", err;
    EXPECT_FALSE(readTextFile(c.file, text, err)) << c.file;
    EXPECT_EQ(err, c.error);
    EXPECT_EQ(text, "");
  }
  std::filesystem::remove_all(d);
}
