// A damaged data folder: the save (and maybe its journal and backup) from the input, opened
// through the store's public API. Whatever it held, the store opens or says why in one line,
// and a store that opened keeps what is written to it: after a write, a flush and a reopen the
// value is there.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/SqliteStore.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/SaveFiles.h"

namespace {

std::filesystem::path folder() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return base / ("dockhop-fuzz-store-" + std::to_string(::getpid()));
  }();
  return dir;
}

eng::SqliteStoreOptions quiet() {
  eng::SqliteStoreOptions o;
  o.log = [](const std::string& line) { fuzz::CheckOneLine(line); };
  o.busyTimeoutMs = 0;
  // Backups are weighed against the save, as in the game.
  o.progress = [](const eng::StoreRows& rows) {
    const auto it = rows.find("level");
    return std::vector<long long>{it == rows.end() ? 0 : it->second};
  };
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::filesystem::path dir = folder();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  for (const fuzz::SaveFile& f : fuzz::UnpackSave(bytes, size)) {
    FILE* out = std::fopen((dir / f.name).c_str(), "wb");
    if (!out) std::abort();
    std::fwrite(f.bytes.data(), 1, f.bytes.size(), out);
    std::fclose(out);
  }
  int level = 0;
  {
    auto opened = eng::SqliteStore::open(dir.string(), quiet());
    if (!opened) {
      fuzz::CheckOneLine(opened.error);
      std::filesystem::remove_all(dir, ec);
      return 0;
    }
    eng::SqliteStore& s = *opened.store;
    for (const auto& [k, v] : s.entries())
      if (s.GetInt(k, v ^ 1) != v) std::abort();
    level = s.GetInt("level", 0) == 1000000 ? 1 : s.GetInt("level", 0) + 1;
    s.SetInt("level", level);
    s.commitFrame();
    s.flush();
  }
  {
    auto again = eng::SqliteStore::open(dir.string(), quiet());
    if (!again) {
      std::fprintf(stderr, "the store does not reopen after a write: %s\n", again.error.c_str());
      std::abort();
    }
    if (again.store->GetInt("level", -1) != level) {
      std::fprintf(stderr, "a flushed write was lost: level %d, not %d\n", again.store->GetInt("level", -1), level);
      std::abort();
    }
  }
  std::filesystem::remove_all(dir, ec);
  return 0;
}
