/*
 * Registers a builder for the scene named "demo"; the objects are made only when that scene is
 * loaded. The builder sets up a boat template, a lane, a trigger box and a row of bobbing
 * passengers, then hands the template and the lane to a spawner. From its start the spawner runs
 * an endless routine that clones the template, puts the clone on the lane at a random speed and
 * waits. The path follower destroys each boat at the lane's end.
 */
#include "app/DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/path/BezierPath.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace app {

namespace {

// Sends out a boat from the template at random intervals, each sailing the lane.
struct DemoSpawner : eng::Behaviour<DemoSpawner> {
  static constexpr const char* TypeName = "DemoSpawner";
  eng::Ref<eng::GameObject> boat;
  eng::Ref<eng::BezierPath> lane;
  float interval = 1.5f;
  int spawned = 0;

  void Start() override { StartCoroutine("Spawn"); }
  eng::Routine Spawn() {
    for (;;) {
      // Tested on every pass, so a missing template or lane only skips this boat and the routine
      // tries again after the wait.
      if (boat && lane) {
        eng::GameObject& b = scene().Instantiate(*boat, glm::vec3(0.f), glm::quat(1, 0, 0, 0));
        b.name = "Boat" + std::to_string(++spawned);
        // The template has to carry a PathFollower, as the one built below does.
        auto* f = b.GetComponent<eng::PathFollower>();
        f->setPath(lane);
        f->setSpeed(engine().random.Range(3.f, 5.f));
        // Each boat bobs with a punch as it sets off.
        engine().tweens.punchScale(b.ref(), glm::vec3(0.3f), 0.5f, 6, 1.f);
      }
      // Outside the if, so that a pass with nothing to spawn still gives up control; otherwise the
      // loop would never return. An interval of 1.5 waits between 0.75 and 2.25 seconds.
      co_await eng::WaitForSeconds(engine().random.Range(interval * 0.5f, interval * 1.5f));
    }
  }
  // Start names the routine by string, so this entry and the string there must stay the same.
  void methods(eng::Methods& m) override { m("Spawn", &DemoSpawner::Spawn); }
};

// A trigger zone on the lane that counts the boats passing through it.
struct DemoGate : eng::Behaviour<DemoGate> {
  static constexpr const char* TypeName = "DemoGate";
  int passed = 0;
  // Counts on leaving, so a collider still inside the zone is not in the total yet.
  void OnTriggerExit(eng::Collider&) override { ++passed; }
};

}  // namespace

void RegisterDemoScene(eng::Engine& e) {
  e.scene.registerScene("demo", [](eng::Scene& s) {
    eng::GameObject& boat = s.CreateTemplate("Boat");
    boat.tag = "Ship";
    boat.AddComponent<eng::MeshRenderer>();
    boat.AddComponent<eng::BoxCollider>().size = {1.f, 1.f, 2.f};
    auto& rb = boat.AddComponent<eng::Rigidbody>();
    rb.isKinematic = true;
    auto& follow = boat.AddComponent<eng::PathFollower>();
    // The spawner never stops, so without this the finished boats would pile up.
    follow.endOfPath = eng::PathEnd::Destroy;
    follow.faceAlongPath = true;

    eng::GameObject& lane = s.CreateObject("Lane");
    auto& path = lane.AddComponent<eng::BezierPath>();
    path.controlPoints = {{12.f, 0.f, -20.f}, {6.f, 0.f, -6.f}, {-6.f, 0.f, -5.f}, {-14.f, 0.f, -14.f}};
    path.CalculatePoints();

    eng::GameObject& gate = s.CreateObject("Gate");
    gate.transform.setLocalPosition({0.f, 0.f, -5.3f});
    auto& box = gate.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {3.f, 3.f, 4.f};
    gate.AddComponent<DemoGate>();

    eng::GameObject& dock = s.CreateObject("Dock");
    // They stand 0.8 apart, from x = 0 to x = -3.2, and each tween takes 0.1 s longer than the one
    // before (0.4 to 0.8 s), so the row drifts out of step.
    for (int i = 0; i < 5; ++i) {
      eng::GameObject& p = s.CreateObject("Passenger" + std::to_string(i), &dock.transform);
      p.tag = "Passenger";
      p.transform.setLocalPosition({static_cast<float>(-i) * 0.8f, 1.f, -2.f});
      p.AddComponent<eng::MeshRenderer>().shape = eng::MeshShape::Capsule;
      // Passengers bob up and down forever.
      s.engine->tweens.moveLocalAxis(p.ref(), eng::Axis::Y, 1.3f, 0.4f + 0.1f * i).loops(-1, eng::LoopMode::Yoyo);
    }
    eng::GameObject& spawner = s.CreateObject("Spawner");
    auto& sp = spawner.AddComponent<DemoSpawner>();
    sp.boat = boat.ref();
    sp.lane = path.ref<eng::BezierPath>();
    return true;
  });
}

}  // namespace app
