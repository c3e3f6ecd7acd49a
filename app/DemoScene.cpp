#include "app/DemoScene.h"

#include "engine/core/Engine.h"

namespace app {

namespace {

// Sends out a boat from the template at intervals and retires the oldest.
struct DemoSpawner : eng::Behaviour<DemoSpawner> {
  static constexpr const char* TypeName = "DemoSpawner";
  eng::Ref<eng::GameObject> boat;
  float interval = 1.5f;
  int spawned = 0;

  void Start() override { StartCoroutine("Spawn"); }
  eng::Routine Spawn() {
    for (;;) {
      if (boat) {
        eng::GameObject& b = scene().Instantiate(*boat, glm::vec3(-6.f, 0.f, 4.f), glm::quat(1, 0, 0, 0));
        b.name = "Boat" + std::to_string(++spawned);
        scene().Destroy(b, 8.0);
      }
      co_await eng::WaitForSeconds(engine().random.Range(interval * 0.5f, interval * 1.5f));
    }
  }
  void methods(eng::Methods& m) override { m("Spawn", &DemoSpawner::Spawn); }
};

// Drifts its object along +x at a fixed speed in game time.
struct DemoDrift : eng::Behaviour<DemoDrift> {
  static constexpr const char* TypeName = "DemoDrift";
  float speed = 1.5f;
  void Update() override { transform().localPosition.x += speed * scene().time().deltaTime; }
};

}  // namespace

void RegisterDemoScene(eng::Engine& e) {
  e.scene.registerScene("demo", [](eng::Scene& s) {
    eng::GameObject& boat = s.CreateTemplate("Boat");
    boat.tag = "Ship";
    boat.AddComponent<DemoDrift>();
    s.CreateObject("Seat", &boat.transform).transform.localPosition = {0.f, 0.5f, 0.f};

    eng::GameObject& dock = s.CreateObject("Dock");
    dock.transform.localPosition = {0.f, 0.f, 0.f};
    for (int i = 0; i < 5; ++i) {
      eng::GameObject& p = s.CreateObject("Passenger" + std::to_string(i), &dock.transform);
      p.tag = "Passenger";
      p.transform.localPosition = {static_cast<float>(i) * 0.8f, 1.f, 0.f};
    }
    eng::GameObject& spawner = s.CreateObject("Spawner");
    spawner.AddComponent<DemoSpawner>().boat = boat.ref();
    return true;
  });
}

}  // namespace app
