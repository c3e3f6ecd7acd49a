// One engine frame of a busy scene: 200 objects, 200 running tweens, 50 colliders in 5 trigger
// zones, 10 routines; and the heap allocations of a steady frame (target: none).
// A scene that grows around a fixed level in play, to show a frame's cost does not follow the
// object count; and the teardown of large scenes (linear in their objects).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Set while a measured frame runs (a debugger can stop on allocations inside it).
volatile bool gInFrame = false;

struct Ticker : eng::Behaviour<Ticker> {
  static constexpr const char* TypeName = "Ticker";
  int ticks = 0;
  int triggers = 0;
  eng::Routine Loop() {
    for (;;) {
      ++ticks;
      co_await eng::NextFrame();
      co_await eng::WaitForSeconds(0.05);
    }
  }
  void OnTriggerEnter(eng::Collider&) override { ++triggers; }
  void methods(eng::Methods& m) override { m("Loop", &Ticker::Loop); }
};

void buildBusyScene(eng::Engine& e) {
  eng::Scene& s = e.scene;
  for (int z = 0; z < 5; ++z) {
    eng::GameObject& zone = s.CreateObject("Zone" + std::to_string(z));
    zone.transform.setLocalPosition({z * 10.f, 0, 0});
    auto& box = zone.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 4, 4};
    zone.AddComponent<Ticker>();
  }
  for (int i = 0; i < 200; ++i) {
    eng::GameObject& o = s.CreateObject("Object" + std::to_string(i));
    o.transform.setLocalPosition({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)});
    o.AddComponent<eng::MeshRenderer>();
    if (i < 50) {
      auto& box = o.AddComponent<eng::BoxCollider>();
      box.size = {0.8f, 0.8f, 0.8f};
      auto& rb = o.AddComponent<eng::Rigidbody>();
      rb.isKinematic = true;
    }
    // Every object moves back and forth forever, through a trigger zone for the first fifty.
    e.tweens.moveLocal(o.ref(), o.transform.localPosition() + glm::vec3(6, 0, 0), 1.f + 0.01f * i)
        .loops(-1, eng::LoopMode::Yoyo)
        .ease(eng::Ease::InOutSine);
    if (i < 10) o.AddComponent<Ticker>().StartCoroutine("Loop");
  }
}

void BM_EngineFrame(benchmark::State& state) {
  eng::Engine e(1);
  buildBusyScene(e);
  e.step(1200);
  benchmark::DoNotOptimize(bench::AllocationCount());  // warm past the longest yoyo cycle: pools grown, every contact seen
  uint64_t allocs = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    gInFrame = true;
    e.step();
    gInFrame = false;
    allocs += bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["tweens"] = static_cast<double>(e.tweens.activeCount());
  state.counters["routines"] = static_cast<double>(e.scene.routineCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// A level in play: trigger zones, kinematic ships moving through them, a lit-up HUD.
void buildLevel(eng::Engine& e) {
  eng::Scene& s = e.scene;
  for (int z = 0; z < 4; ++z) {
    eng::GameObject& zone = s.CreateObject("Zone" + std::to_string(z));
    zone.transform.setLocalPosition({z * 8.f, 0, 0});
    auto& box = zone.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {3, 3, 3};
    zone.AddComponent<Ticker>();
  }
  for (int i = 0; i < 16; ++i) {
    eng::GameObject& ship = s.CreateObject("Ship" + std::to_string(i));
    ship.transform.setLocalPosition({-4.f, 0, static_cast<float>(i % 4) * 0.5f});
    ship.AddComponent<eng::MeshRenderer>();
    ship.AddComponent<eng::BoxCollider>().size = {1, 0.5f, 0.5f};
    ship.AddComponent<eng::Rigidbody>().isKinematic = true;
    eng::GameObject& seat = s.CreateObject("Seat", &ship.transform);
    seat.AddComponent<eng::CapsuleCollider>().isTrigger = true;
    e.tweens.moveLocal(ship.ref(), ship.transform.localPosition() + glm::vec3(32, 0, 0), 2.f + 0.1f * i)
        .loops(-1, eng::LoopMode::Yoyo);
  }
  eng::GameObject& hud = s.CreateObject("Canvas");
  hud.AddComponent<eng::Canvas>();
  for (int i = 0; i < 12; ++i) {
    eng::GameObject& item = s.CreateObject("Item" + std::to_string(i), &hud.transform);
    auto& rt = item.AddComponent<eng::RectTransform>();
    rt.setAnchoredPosition({40.f * static_cast<float>(i), 900});
    rt.setSizeDelta({36, 36});
    if (i % 2)
      item.AddComponent<eng::Text>().text = "x" + std::to_string(i);
    else
      item.AddComponent<eng::Image>();
  }
}

// Scenery in units of objects of the game's kinds: a prop with a solid collider and parts, an idle
// sound, and a canvas whose panel is hidden (as the screens not shown are). `parts` sets the
// density: 2 gives units of 6 (a collider, a sound and a canvas per 6 objects); 8 gives units of
// 12 with half the parts and the panel's items switched off, nearer the game's own scene, which
// holds about one collider per 40 objects, one sound per 50 and one canvas per 350.
void growScene(eng::Engine& e, int objects, int parts) {
  eng::Scene& s = e.scene;
  const int unit = 4 + parts;
  for (int u = 0; s.objectCount() + static_cast<size_t>(unit) <= static_cast<size_t>(objects); ++u) {
    eng::GameObject& prop = s.CreateObject("Prop" + std::to_string(u));
    prop.transform.setLocalPosition({static_cast<float>(u % 40) * 2.f, -3.f, 10.f + static_cast<float>(u / 40) * 2.f});
    prop.AddComponent<eng::MeshRenderer>();
    prop.AddComponent<eng::BoxCollider>();
    const int panelItems = parts > 2 ? parts / 2 : 0;
    for (int k = 0; k < parts - panelItems; ++k) {
      eng::GameObject& part = s.CreateObject("Part", &prop.transform);
      part.AddComponent<eng::MeshRenderer>();
      if (k % 2) part.SetActive(false);
    }
    s.CreateObject("Sound", &prop.transform).AddComponent<eng::AudioSource>();
    eng::GameObject& canvas = s.CreateObject("Sign", &prop.transform);
    canvas.AddComponent<eng::Canvas>();
    eng::GameObject& panel = s.CreateObject("Panel", &canvas.transform);
    panel.AddComponent<eng::RectTransform>();
    panel.AddComponent<eng::Image>();
    for (int k = 0; k < panelItems; ++k) {
      eng::GameObject& item = s.CreateObject("Item", &panel.transform);
      item.AddComponent<eng::RectTransform>();
      item.AddComponent<eng::Image>();
    }
    panel.SetActive(false);
  }
}

// Args: the scene's object count, the parts a unit (see growScene). Compare 300 with 1800.
void BM_GrowingScene(benchmark::State& state) {
  eng::Engine e(1);
  buildLevel(e);
  growScene(e, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  e.step(600);
  uint64_t allocs = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    e.step();
    allocs += bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["objects"] = static_cast<double>(e.scene.objectCount());
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_GrowingScene)
    ->ArgsProduct({{300, 600, 1200, 1800}, {8, 2}})
    ->ArgNames({"objects", "parts"})
    ->Unit(benchmark::kMicrosecond);

struct Mortal : eng::Behaviour<Mortal> {
  static constexpr const char* TypeName = "Mortal";
  int* destroyed = nullptr;
  void Update() override {}
  void OnDestroy() override { ++*destroyed; }
};

// Arg: objects (a quarter roots, each with three children); the time of the engine's teardown.
void BM_SceneTeardown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int destroyed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<eng::Engine>(1);
    for (int i = 0; i < n / 4; ++i) {
      eng::GameObject& root = e->scene.CreateObject("Root");
      root.AddComponent<Mortal>().destroyed = &destroyed;
      for (int k = 0; k < 3; ++k) e->scene.CreateObject("Child", &root.transform).AddComponent<Mortal>().destroyed = &destroyed;
    }
    e->step();
    state.ResumeTiming();
    e.reset();
  }
  state.SetComplexityN(n);
  state.counters["destroyed_per_run"] = static_cast<double>(destroyed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneTeardown)->RangeMultiplier(2)->Range(10000, 160000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
