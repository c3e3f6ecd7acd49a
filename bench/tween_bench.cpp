// Tween system throughput (getter-setter floats and floats written in place), and proof that a warm update allocates nothing (every heap
// allocation of the process is counted by the hook in AllocCounter.cpp).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace {

constexpr int kTweens = 64000;
constexpr int kKeys = 1000;
constexpr float kDt = 1.f / 60.f;

// Tweens keyed on scene objects, so each update also checks that its target is alive.
struct Rig {
  eng::SlotTable slots;
  eng::Time time;
  eng::Scene scene{slots, time};
  eng::Random random{42};
  eng::TweenSystem tweens{scene, time, &random};
  std::vector<eng::Ref<eng::GameObject>> keys;
  std::vector<float> values = std::vector<float>(kTweens, 0.f);

  Rig() {
    keys.reserve(kKeys);
    for (int i = 0; i < kKeys; ++i) keys.push_back(scene.CreateObject("key").ref());
  }
};

// Warms the rig up for some updates, then times updates and counts what they allocate.
void measureUpdates(benchmark::State& state, Rig& rig, int warmUpdates) {
  for (int i = 0; i < warmUpdates; ++i) rig.tweens.update(kDt, kDt);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    rig.tweens.update(kDt, kDt);
    benchmark::ClobberMemory();
  }
  const uint64_t allocs = bench::AllocationCount() - before;
  state.counters["tweens"] = static_cast<double>(rig.tweens.activeCount());
  state.counters["allocs_per_update"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["allocs_total"] = static_cast<double>(allocs);
  state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_TweenUpdate64kFloats(benchmark::State& state) {
  Rig rig;
  for (int i = 0; i < kTweens; ++i) {
    float* v = &rig.values[static_cast<size_t>(i)];
    rig.tweens.value(rig.keys[static_cast<size_t>(i % kKeys)], [v] { return *v; }, [v](float x) { *v = x; }, 1.f,
                     0.5f + 0.001f * static_cast<float>(i % 500))
        .loops(-1, eng::LoopMode::Yoyo);
  }
  measureUpdates(state, rig, 10);  // warm
}
BENCHMARK(BM_TweenUpdate64kFloats)->Unit(benchmark::kMicrosecond);

// The same 64k floats written in place: the field path.
void BM_TweenUpdate64kFields(benchmark::State& state) {
  Rig rig;
  for (int i = 0; i < kTweens; ++i)
    rig.tweens.field(rig.keys[static_cast<size_t>(i % kKeys)], &rig.values[static_cast<size_t>(i)], 1.f,
                     0.5f + 0.001f * static_cast<float>(i % 500))
        .loops(-1, eng::LoopMode::Yoyo);
  measureUpdates(state, rig, 10);  // warm
}
BENCHMARK(BM_TweenUpdate64kFields)->Unit(benchmark::kMicrosecond);

// Restarts itself on completion: a steady stream of tweens ending and starting inside update.
void restart(eng::TweenSystem& ts, float* v, eng::TweenTarget key, float duration) {
  ts.value(key, [v] { return *v; }, [v](float x) { *v = x; }, *v > 0.5f ? 0.f : 1.f, duration)
      .onComplete([&ts, v, key, duration] { restart(ts, v, key, duration); });
}

void BM_TweenChurn64k(benchmark::State& state) {
  Rig rig;
  // Ended slots are reused from the next update on, so the pool needs room for the largest
  // frame's restarts on top of the live tweens; frames where many periods meet come in bursts.
  rig.tweens.reserve(2 * kTweens);
  for (int i = 0; i < kTweens; ++i)
    restart(rig.tweens, &rig.values[static_cast<size_t>(i)], rig.keys[static_cast<size_t>(i % kKeys)],
            rig.random.Range(0.05f, 0.5f));
  measureUpdates(state, rig, 60);  // warm: every tween has restarted
}
BENCHMARK(BM_TweenChurn64k)->Unit(benchmark::kMicrosecond);

void restartField(eng::TweenSystem& ts, float* v, eng::TweenTarget key, float duration) {
  ts.field(key, v, *v > 0.5f ? 0.f : 1.f, duration).onComplete([&ts, v, key, duration] {
    restartField(ts, v, key, duration);
  });
}

// The churn above through the field path: ends and starts go through the general code.
void BM_TweenChurn64kFields(benchmark::State& state) {
  Rig rig;
  rig.tweens.reserve(2 * kTweens);
  for (int i = 0; i < kTweens; ++i)
    restartField(rig.tweens, &rig.values[static_cast<size_t>(i)], rig.keys[static_cast<size_t>(i % kKeys)],
                 rig.random.Range(0.05f, 0.5f));
  measureUpdates(state, rig, 60);
}
BENCHMARK(BM_TweenChurn64kFields)->Unit(benchmark::kMicrosecond);

}  // namespace
