// The key-value store's costs: opening a save of ~200 keys, a write between commits, and the
// end-of-frame commit of a few changed keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace {

// A fresh directory for one benchmark, deleted with its contents by the destructor. Each benchmark
// declares it before its store, so the store closes first and the files go afterwards.
struct BenchDir {
  std::string path;
  BenchDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable string. If it fails,
    // path stays empty.
    std::string tmpl = (std::filesystem::temp_directory_path() / "dockhop-store-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~BenchDir() {
    // The error_code overload reports failure without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::vector<std::string> keyNames(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("skin_key_" + std::to_string(i));
  return keys;
}

// Gives each key its index as value. On failure it marks the run as skipped and returns null,
// which callers must test before using the store.
std::unique_ptr<eng::SqliteStore> openSeeded(const BenchDir& dir, const std::vector<std::string>& keys,
                                             benchmark::State& state) {
  auto r = eng::SqliteStore::open(dir.path);
  if (!r) {
    state.SkipWithError(r.error.c_str());
    return nullptr;
  }
  for (size_t i = 0; i < keys.size(); ++i) r.store->SetInt(keys[i], static_cast<int>(i));
  r.store->flush();  // also writes the backup, so the timed part does not
  return std::move(r.store);
}

void BM_StoreOpen200Keys(benchmark::State& state) {
  BenchDir dir;
  const auto keys = keyNames(200);
  // Seeds the files and closes the store at once. After a failed seed the skipped state makes the
  // loop below run no iterations.
  openSeeded(dir, keys, state).reset();
  for (auto _ : state) {
    auto r = eng::SqliteStore::open(dir.path);
    if (!r) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    benchmark::DoNotOptimize(r.store->GetInt(keys[0]));
    state.PauseTiming();
    r.store.reset();  // closing flushes and backs up: not part of opening
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreOpen200Keys)->Unit(benchmark::kMicrosecond);

void BM_StoreSetIntNoCommit(benchmark::State& state) {
  BenchDir dir;
  const auto keys = keyNames(200);
  auto store = openSeeded(dir, keys, state);
  if (!store) return;
  // Seeded values are 0 to 199, so writes starting at 1001 differ from what the keys hold.
  int v = 1000;
  size_t i = 0;
  for (auto _ : state) {
    store->SetInt(keys[i], ++v);
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_StoreSetIntNoCommit);

void BM_StoreCommitFrame(benchmark::State& state) {
  BenchDir dir;
  const auto keys = keyNames(200);
  auto store = openSeeded(dir, keys, state);
  if (!store) return;
  const int changed = static_cast<int>(state.range(0));
  int v = 1000;
  // Carries on across frames: with 5 changes, the first frame writes keys 0 to 4 and the next 5 to
  // 9.
  size_t i = 0;
  for (auto _ : state) {
    for (int k = 0; k < changed; ++k) {
      store->SetInt(keys[i], ++v);
      if (++i == keys.size()) i = 0;
    }
    store->commitFrame();
  }
  if (!store->healthy()) state.SkipWithError("a commit failed");
}
BENCHMARK(BM_StoreCommitFrame)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
