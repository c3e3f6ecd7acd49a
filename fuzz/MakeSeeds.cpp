// Writes the seed inputs that are not text: saves made through the store as the tests make them
// (fresh, with progress, with many keys, wiped, with an unmerged journal, with a backup), and
// command lines (NUL-separated). Usage: dockhop-fuzz-seeds DIR  (writes DIR/store, DIR/options).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "fuzz/SaveFiles.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(out << bytes);
}

// The data folder's files as they stand.
std::vector<fuzz::SaveFile> snapshot(const fs::path& dir) {
  std::vector<fuzz::SaveFile> files;
  for (const char* n : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3.bak"})
    if (fs::exists(dir / n) && fs::file_size(dir / n) > 0) files.push_back({n, slurp(dir / n)});
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dockhop-fuzz-seeds DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  fs::create_directories(out / "store");
  fs::create_directories(out / "options");
  const fs::path work = fs::temp_directory_path() / ("dockhop-fuzz-seeds-" + std::to_string(::getpid()));
  int n = 0;
  const auto save = [&](const std::string& name, const std::vector<fuzz::SaveFile>& files, bool packed) {
    const std::string bytes = packed ? fuzz::PackSave(files) : (files.empty() ? std::string() : files[0].bytes);
    if (!write(out / "store" / name, bytes)) std::fprintf(stderr, "dockhop-fuzz-seeds: cannot write %s\n", name.c_str());
    ++n;
  };
  struct Make {
    const char* name;
    std::vector<std::pair<std::string, int>> keys;
    bool wipe;
  };
  const Make makes[] = {
      {"fresh", {}, false},
      {"progress", {{"Version5", 1}, {"ship1", 2}, {"level", 19}, {"coinsInGame", 1250}, {"hammers", 2}}, false},
      {"wiped", {{"Version5", 1}, {"level", 4}}, true},
      {"many-keys", {}, false},
  };
  for (const Make& m : makes) {
    fs::remove_all(work);
    std::vector<std::pair<std::string, int>> keys = m.keys;
    if (std::string(m.name) == "many-keys")
      for (int i = 0; i < 200; ++i) keys.push_back({"skin_key_" + std::to_string(i), i});
    {
      auto opened = eng::SqliteStore::open(work.string());
      if (!opened) {
        std::fprintf(stderr, "dockhop-fuzz-seeds: %s\n", opened.error.c_str());
        return 1;
      }
      for (const auto& [k, v] : keys) opened.store->SetInt(k, v);
      if (m.wipe) opened.store->DeleteAll();
      opened.store->commitFrame();
      // While open: the journal holds the last commits, as after a crash.
      save(std::string(m.name) + "-journal", snapshot(work), true);
    }
    // Closed: merged into the file, with a backup beside it.
    const auto closed = snapshot(work);
    save(std::string(m.name), {closed.empty() ? fuzz::SaveFile{} : closed[0]}, false);
    save(std::string(m.name) + "-with-backup", closed, true);
  }
  fs::remove_all(work);
  const std::vector<std::vector<std::string>> lines = {
      {"--bot", "perfect", "--levels", "3", "--report", "json"},
      {"--scene", "demo", "--frames", "600", "--seed", "18446744073709551615"},
      {"--replay", "r.txt", "--record", "out.txt", "--dump-state", "s.json", "--max-frames", "9000"},
      {"--data-dir", "/tmp/x", "--screenshot", "shot.png", "--at-frame", "300", "--headless"},
      {"--help"},
      {"--version"},
      {"--bot", "lazy\n"},
  };
  int k = 0;
  for (const auto& l : lines) {
    std::string bytes(1, static_cast<char>(k & 1));  // odd: the desktop parser
    for (size_t i = 0; i < l.size(); ++i) bytes += (i ? std::string(1, '\0') : std::string()) + l[i];
    write(out / "options" / ("line-" + std::to_string(k++)), bytes);
  }
  std::printf("dockhop-fuzz-seeds: %d saves, %d command lines in %s\n", n, k, out.c_str());
  return 0;
}
