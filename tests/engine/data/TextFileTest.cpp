#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/data/SceneData.h"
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

TEST(TextFile, AFileOverItsLimitIsRefusedUnreadAndSoIsALargeScene) {
  const std::string file = testing::TempDir() + "/dockhop-large.json";
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(f);
    // Sparse: the size is what counts, and nothing this large is read.
    ASSERT_EQ(::ftruncate(::fileno(f), static_cast<off_t>(kMaxSceneBytes) + 1), 0);
    std::fclose(f);
  }
  std::string text, error;
  EXPECT_FALSE(readTextFile(file, text, error, 1000));
  EXPECT_EQ(error, file + ": is larger than 1000 bytes");
  SceneData data;
  std::vector<std::string> errors;
  EXPECT_FALSE(parseSceneFile(file, data, errors));
  EXPECT_EQ(errors, (std::vector<std::string>{file + ": is larger than 16 MiB"}));
  // The same limit holds for scene text that comes from elsewhere (the fuzzer, the browser).
  errors.clear();
  EXPECT_FALSE(parseSceneText(std::string(kMaxSceneBytes + 1, ' '), "big.json", data, errors));
  EXPECT_EQ(errors, (std::vector<std::string>{"big.json: is larger than 16 MiB, more than any scene"}));
  std::remove(file.c_str());

  // A pipe is read in blocks only to one byte past the limit.
  EXPECT_FALSE(readTextFile("/dev/zero", text, error, 100000));
  EXPECT_EQ(error, "/dev/zero: is larger than 100000 bytes");
}
