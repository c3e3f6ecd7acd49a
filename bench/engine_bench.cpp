// One engine frame of a busy scene: 200 objects, 200 running tweens, 50 colliders in 5 trigger
// zones, 10 routines; and the heap allocations of a steady frame (target: none).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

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
    zone.transform.localPosition = {z * 10.f, 0, 0};
    auto& box = zone.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 4, 4};
    zone.AddComponent<Ticker>();
  }
  for (int i = 0; i < 200; ++i) {
    eng::GameObject& o = s.CreateObject("Object" + std::to_string(i));
    o.transform.localPosition = {static_cast<float>(i % 50), 0, static_cast<float>(i / 50)};
    o.AddComponent<eng::MeshRenderer>();
    if (i < 50) {
      auto& box = o.AddComponent<eng::BoxCollider>();
      box.size = {0.8f, 0.8f, 0.8f};
      auto& rb = o.AddComponent<eng::Rigidbody>();
      rb.isKinematic = true;
    }
    // Every object moves back and forth forever, through a trigger zone for the first fifty.
    e.tweens.moveLocal(o.ref(), o.transform.localPosition + glm::vec3(6, 0, 0), 1.f + 0.01f * i)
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

}  // namespace
