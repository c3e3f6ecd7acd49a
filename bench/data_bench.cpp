// Loading scene data: a generated file of 2,000 objects in 200 groups, each object with three
// components that reference other objects, components and templates, laid out as written by hand
// (expanded:0, 1.7 MB) or with every list element on its own line (expanded:1, 2.7 MB). The whole
// load (parse, check everything, build, wake) is timed, and the parse alone beside it, and the
// game's start-up: the file read and parsed once, built and checked, the save opened, then woken.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/JsonTree.h"
#include "engine/data/SceneLoader.h"
#include "engine/store/SqliteStore.h"

namespace {

using namespace eng;

struct BenchClip : Behaviour<BenchClip> {
  static constexpr const char* TypeName = "BenchClip";
  std::string sound;
  float length = 1;
  void fields(Fields& f) override {
    f("sound", sound, {.required = true});
    f("length", length, {.min = 0.01});
  }
};

struct BenchMover : Behaviour<BenchMover> {
  static constexpr const char* TypeName = "BenchMover";
  float speed = 0;
  glm::vec3 direction{0.f};
  Ref<GameObject> target;
  std::vector<glm::vec3> waypoints;
  void fields(Fields& f) override {
    f("speed", speed, {.min = 0});
    f("direction", direction);
    f("target", target, {.required = true});
    f("waypoints", waypoints, {.minCount = 1});
  }
};

struct BenchPaint : Behaviour<BenchPaint> {
  static constexpr const char* TypeName = "BenchPaint";
  Color color{1.f};
  Color tint{1.f};
  Ref<BenchClip> clip;
  void fields(Fields& f) override {
    f("color", color);
    f("tint", tint);
    f("clip", clip);
  }
};

struct BenchLink : Behaviour<BenchLink> {
  static constexpr const char* TypeName = "BenchLink";
  Ref<BenchMover> mover;
  Ref<GameObject> prefab;
  std::vector<int> counts;
  bool loop = false;
  void fields(Fields& f) override {
    f("mover", mover);
    f("prefab", prefab);
    f("counts", counts, {.min = 0});
    f("loop", loop);
    f.check(!counts.empty(), "counts", "a link needs counts");
  }
};

constexpr int kGroups = 200;
constexpr int kPerGroup = 10;  // the group object and nine children

std::string item(int g, int i) {
  return i == 0 ? "Group" + std::to_string(g) : "Group" + std::to_string(g) + "/Item" + std::to_string(i);
}

// Laid out the way a person writes scene data: two-space indents, one key a line, and lists of
// numbers ([x, y, z], colours, counts) on one line. expanded: every list element on its own line.
void layout(const nlohmann::json& j, std::string& out, int indent, bool expanded) {
  const auto pad = [&](int n) { out.append(static_cast<size_t>(n), ' '); };
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      pad(indent + 2);
      out += nlohmann::json(it.key()).dump() + ": ";
      layout(*it, out, indent + 2, expanded);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    pad(indent);
    out += "}";
  } else if (j.is_array() && !j.empty()) {
    bool flat = !expanded;
    for (const auto& e : j) flat = flat && e.is_primitive();
    out += flat ? "[" : "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      if (!flat) pad(indent + 2);
      layout(j[i], out, indent + 2, expanded);
      if (i + 1 < j.size()) out += flat ? ", " : ",\n";
    }
    if (!flat) {
      out += "\n";
      pad(indent);
    }
    out += "]";
  } else {
    out += j.dump();
  }
}

std::string generateScene(bool expanded) {
  using nlohmann::json;
  json root;
  for (int t = 0; t < 10; ++t)
    root["templates"].push_back(
        {{"name", "Clip" + std::to_string(t)},
         {"components", {{{"type", "BenchClip"}, {"sound", "s" + std::to_string(t)}, {"length", 0.5}}}}});
  for (int t = 0; t < 20; ++t) {
    const std::string name = "Prefab" + std::to_string(t);
    json comps = {{{"type", "BenchMover"}, {"speed", 2}, {"target", "#" + name + "/Hull"}, {"waypoints", {{0, 0, 0}}}}};
    root["templates"].push_back({{"name", name},
                                 {"tag", "Ship"},
                                 {"components", comps},
                                 {"children", {{{"name", "Hull"}}, {{"name", "Seat"}, {"position", {0, 1, 0}}}}}});
  }
  auto object = [](int g, int i) {
    char color[8];
    std::snprintf(color, sizeof color, "#%02X%02X%02X", (g * 7) % 256, (i * 25) % 256, (g + i) % 256);
    nlohmann::json comps = {{{"type", "BenchMover"},
                             {"speed", 1.5 + i},
                             {"direction", {0, 0, 1}},
                             {"target", "@" + item((g + 1) % kGroups, i)},
                             {"waypoints", {{0, 0, 0}, {1, 0, 2}, {3, 0, 4}}}},
                            {{"type", "BenchPaint"},
                             {"color", color},
                             {"tint", {1, 0.5, 0.25, 1}},
                             {"clip", "#Clip" + std::to_string((g + i) % 10)}},
                            {{"type", "BenchLink"},
                             {"mover", "@" + item((g + 7) % kGroups, (i + 3) % kPerGroup)},
                             {"prefab", "#Prefab" + std::to_string(g % 20)},
                             {"counts", {1, 2, 3}},
                             {"loop", (g + i) % 2 == 0}}};
    return nlohmann::json{{"name", i == 0 ? "Group" + std::to_string(g) : "Item" + std::to_string(i)},
                          {"tag", i == 0 ? "Group" : "Item"},
                          {"position", {g, 0, i}},
                          {"rotation", {0, 15 * i, 0}},
                          {"components", comps}};
  };
  for (int g = 0; g < kGroups; ++g) {
    json group = object(g, 0);
    for (int i = 1; i < kPerGroup; ++i) group["children"].push_back(object(g, i));
    root["objects"].push_back(group);
  }
  std::string text;
  layout(root, text, 0, expanded);
  return text;
}

ComponentRegistry benchTypes() {
  ComponentRegistry r;
  r.add<BenchClip>();
  r.add<BenchMover>();
  r.add<BenchPaint>();
  r.add<BenchLink>();
  return r;
}

struct BenchWorld {
  SlotTable slots;
  Time time;
  Scene scene{slots, time};
};

void BM_DataLoadScene2000(benchmark::State& state) {
  const std::string text = generateScene(state.range(0) != 0);
  const ComponentRegistry types = benchTypes();
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<BenchWorld>();
    state.ResumeTiming();
    const LoadResult r = loadSceneFromString(w->scene, types, text, "bench.json");
    state.PauseTiming();
    if (!r.ok() || r.objects != kGroups * kPerGroup) {
      state.SkipWithError(r.ok() ? "wrong object count" : r.errors.front().c_str());
      break;
    }
    w.reset();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DataLoadScene2000)->ArgName("expanded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The loader's share spent reading the JSON text into its tree.
void BM_DataParseOnly2000(benchmark::State& state) {
  const std::string text = generateScene(state.range(0) != 0);
  data::JsonTree tree;
  data::JsonTree::Error err;
  for (auto _ : state) benchmark::DoNotOptimize(tree.parse(text, err));
}
BENCHMARK(BM_DataParseOnly2000)->ArgName("expanded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct BenchDir {
  std::string path;
  BenchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dockhop-data-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Start-up as the game does it: read and parse the file once, build it with the wake held back
// (bad data is found before the save is touched), open a save of 200 keys, wake.
void BM_DataStartUp2000(benchmark::State& state) {
  BenchDir dir;
  const std::string file = dir.path + "/scene.json";
  {
    const std::string text = generateScene(false);
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) state.SkipWithError("cannot write the scene");
    if (f) std::fclose(f);
    auto seeded = SqliteStore::open(dir.path);
    if (!seeded) state.SkipWithError(seeded.error.c_str());
    for (int i = 0; seeded && i < 200; ++i) seeded.store->SetInt("skin_key_" + std::to_string(i), i);
  }
  const ComponentRegistry types = benchTypes();
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<BenchWorld>();
    state.ResumeTiming();
    SceneData data;
    std::vector<std::string> errors;
    if (!parseSceneFile(file, data, errors)) {
      state.SkipWithError(errors.front().c_str());
      break;
    }
    w->scene.beginLoad();
    const LoadResult r = loadScene(w->scene, types, data);
    auto opened = SqliteStore::open(dir.path);
    w->scene.endLoad();
    state.PauseTiming();
    if (!r.ok() || !opened || r.objects != kGroups * kPerGroup) {
      state.SkipWithError(!r.ok() ? r.errors.front().c_str() : !opened ? opened.error.c_str() : "wrong object count");
      break;
    }
    w.reset();
    opened.store.reset();  // closing flushes and backs up: not part of start-up
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DataStartUp2000)->Unit(benchmark::kMillisecond);

}  // namespace
