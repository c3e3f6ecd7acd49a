// Copying a ship prefab into play: a hull with a collider and a body, six seats, each with a
// passenger that has a mesh, a collider and a smoke puff that plays only when asked (as the game's
// passengers do). The time and the heap allocations of one copy; copies are destroyed in batches
// outside the timing so the scene stays the same size.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

struct Seat : eng::Behaviour<Seat> {
  static constexpr const char* TypeName = "Seat";
  eng::Ref<eng::GameObject> passenger;
  void Update() override {}
  void fields(eng::Fields& f) override { f("passenger", passenger); }
};

eng::GameObject& buildShipPrefab(eng::Scene& s) {
  eng::GameObject& ship = s.CreateTemplate("Ship");
  ship.AddComponent<eng::MeshRenderer>();
  ship.AddComponent<eng::BoxCollider>().size = {1, 0.5f, 3};
  ship.AddComponent<eng::Rigidbody>().isKinematic = true;
  for (int i = 0; i < 6; ++i) {
    eng::GameObject& seat = s.CreateObject("Seat" + std::to_string(i), &ship.transform);
    seat.transform.setLocalPosition({0, 0.3f, -1.2f + 0.5f * static_cast<float>(i)});
    eng::GameObject& passenger = s.CreateObject("PassengerCharacter", &seat.transform);
    seat.AddComponent<Seat>().passenger = passenger.ref();
    passenger.AddComponent<eng::MeshRenderer>();
    passenger.AddComponent<eng::CapsuleCollider>().isTrigger = true;
    eng::GameObject& puff = s.CreateObject("SmokePuff", &passenger.transform);
    auto& ps = puff.AddComponent<eng::ParticleSystem>();
    ps.playOnAwake = false;
    ps.maxParticles = 24;
  }
  return ship;
}

// One copy of the prefab an iteration; every 32 copies are destroyed and a frame steps, out of
// the timing, as ships leave. Sets the heap allocations a copy made.
void copyEachIteration(benchmark::State& state, eng::Engine& e, eng::GameObject& prefab) {
  uint64_t allocs = 0;
  int64_t copies = 0;
  std::vector<eng::GameObject*> live;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    live.push_back(&e.scene.Instantiate(prefab, {0, 0, static_cast<float>(copies % 8)}, glm::quat(1, 0, 0, 0)));
    allocs += bench::AllocationCount() - before;
    ++copies;
    if (live.size() == 32) {
      state.PauseTiming();
      for (eng::GameObject* o : live) e.scene.Destroy(*o);
      live.clear();
      e.step();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_copy"] = static_cast<double>(allocs) / static_cast<double>(copies);
}

void BM_InstantiateShip(benchmark::State& state) {
  eng::Engine e(1);
  eng::GameObject& prefab = buildShipPrefab(e.scene);
  e.step();
  copyEachIteration(state, e, prefab);
  state.counters["objects_per_copy"] = 1 + 6 * 3;
}
BENCHMARK(BM_InstantiateShip)->Unit(benchmark::kMicrosecond);

// A passenger as the game's are: a skeleton of nested bones under the character, an animator
// with states, transitions and parameters, a mesh, a trigger capsule and a puff that plays only
// when asked. Deep trees and an animator's lists of names are what a ship's copies mostly are.
eng::GameObject& buildPassengerPrefab(eng::Scene& s) {
  eng::GameObject& p = s.CreateTemplate("Passenger");
  p.AddComponent<eng::CapsuleCollider>().isTrigger = true;
  auto& anim = p.AddComponent<eng::Animator>();
  for (const char* st : {"Idle", "Walk", "Jump", "Fall", "Sit", "Cheer"}) anim.states.push_back({st, {}, 1.f, ""});
  anim.floats.push_back({"Speed", 0.f});
  anim.triggers = {"Jump", "Land", "Cheer"};
  for (const char* to : {"Walk", "Jump", "Fall", "Sit", "Cheer", "Idle"}) {
    eng::AnimTransition t;
    t.from = {"Idle", "Walk"};
    t.to = to;
    t.trigger = "Jump";
    anim.transitions.push_back(t);
  }
  eng::Transform* parent = &p.transform;
  for (int i = 0; i < 10; ++i) {
    eng::GameObject& bone = s.CreateObject("mixamorig:Bone" + std::to_string(i), parent);
    bone.transform.setLocalPosition({0, 0.1f, 0});
    parent = &bone.transform;
  }
  s.CreateObject("PassengerCharacterMesh", &p.transform).AddComponent<eng::MeshRenderer>();
  auto& ps = s.CreateObject("SmokePuff", &p.transform).AddComponent<eng::ParticleSystem>();
  ps.playOnAwake = false;
  return p;
}

void BM_InstantiatePassenger(benchmark::State& state) {
  eng::Engine e(1);
  eng::GameObject& prefab = buildPassengerPrefab(e.scene);
  e.step();
  copyEachIteration(state, e, prefab);
  state.counters["objects_per_copy"] = 13;
}
BENCHMARK(BM_InstantiatePassenger)->Unit(benchmark::kMicrosecond);

// Removing ship copies at the frame's end, as a ship that has sailed off goes: per copy.
void BM_DestroyShip(benchmark::State& state) {
  eng::Engine e(1);
  eng::GameObject& prefab = buildShipPrefab(e.scene);
  e.step();
  std::vector<eng::GameObject*> live;
  int64_t copies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 32; ++i) live.push_back(&e.scene.Instantiate(prefab, {0, 0, static_cast<float>(i % 8)}, glm::quat(1, 0, 0, 0)));
    e.step();
    state.ResumeTiming();
    for (eng::GameObject* o : live) e.scene.Destroy(*o);
    e.scene.endFrame();
    copies += static_cast<int64_t>(live.size());
    live.clear();
  }
  state.SetItemsProcessed(copies);
  state.counters["us_per_copy"] = benchmark::Counter(static_cast<double>(copies), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyShip)->Unit(benchmark::kMicrosecond);

}  // namespace
