// The physics step with 50 colliders: 5 trigger zones and 45 kinematic ships sliding through
// them, among idle scene objects that the step has to walk past.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace {

struct Idle : eng::Behaviour<Idle> {
  static constexpr const char* TypeName = "Idle";
};
struct Listener : eng::Behaviour<Listener> {
  static constexpr const char* TypeName = "Listener";
  int events = 0;
  void OnTriggerEnter(eng::Collider&) override { ++events; }
  void OnTriggerStay(eng::Collider&) override { ++events; }
  void OnTriggerExit(eng::Collider&) override { ++events; }
};

// The argument sets how many idle objects, each with two components and no collider, join the same
// 50 colliders, so the gap between the two runs is the cost of those objects alone.
void BM_PhysicsStep50Colliders5Zones(benchmark::State& state) {
  eng::SlotTable slots;
  eng::Time time;
  eng::Scene scene(slots, time);
  eng::PhysicsWorld physics(scene);
  const int idle = static_cast<int>(state.range(0));
  for (int i = 0; i < idle; ++i) {
    eng::GameObject& o = scene.CreateObject("idle");
    o.AddComponent<Idle>();
    o.AddComponent<Idle>();
  }
  // Centres fall at x = 0, 10, 20, 30 and 40, each box 4 wide, so 6 units of empty space separate
  // neighbours and a ship leaves one zone before it reaches the next.
  for (int z = 0; z < 5; ++z) {
    eng::GameObject& o = scene.CreateObject("zone");
    o.transform.setLocalPosition({static_cast<float>(z) * 10.f, 0, 0});
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 2, 4};
    o.AddComponent<Listener>();
  }
  std::vector<eng::Transform*> ships;
  for (int s = 0; s < 45; ++s) {
    eng::GameObject& o = scene.CreateObject("ship");
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.size = {1.5f, 1, 0.8f};
    o.AddComponent<eng::Rigidbody>().isKinematic = true;
    o.AddComponent<Listener>();
    // Steps of 8 degrees spread the 45 headings from 0 to 352, so few boxes line up with the axes.
    o.transform.setLocalEulerAngles({0, static_cast<float>(s) * 8.f, 0});
    ships.push_back(&o.transform);
  }
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (size_t s = 0; s < ships.size(); ++s) {
      const float phase = static_cast<float>(s) * 0.7f;
      // x swings between -4 and 44, past the outer zone edges at -2 and 42, while z stays within 1
      // of the centre line.
      ships[s]->setLocalPosition({20.f + 24.f * std::sin(0.5f * t + phase), 0, std::cos(t + phase)});
    }
    physics.step(0.02f);
  }
  // Read once after the loop, so it reflects the last step, not an average.
  state.counters["contacts"] = static_cast<double>(physics.contactCount());
}
BENCHMARK(BM_PhysicsStep50Colliders5Zones)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
