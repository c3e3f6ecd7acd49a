/*
 * Gives scene tests a world stepped one frame at a time and a component that logs its callbacks.
 * Calling frame() drives the scene, the scene calls the probes, and a test compares the shared log
 * with the order it expects.
 */
#pragma once
// A scene with its time, stepped through the lifecycle phases the way the engine does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace eng::test {

struct World {
  // Declared ahead of scene, whose initializer takes both: members are destroyed in reverse order,
  // so slots and time outlive the scene.
  SlotTable slots;
  Time time;
  Scene scene{slots, time};

  void frame() {
    const int fixed = time.beginFrame(time.frameSeconds());
    scene.runPendingStarts();
    for (int i = 0; i < fixed; ++i) scene.fixedUpdate();
    scene.update();
    scene.runInvokes();
    scene.runRoutines();
    scene.lateUpdate();
    scene.endFrame();
    EXPECT_EQ(scene.checkHierarchy(), "");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

// Records its lifecycle calls into a shared log.
struct Probe : Behaviour<Probe> {
  static constexpr const char* TypeName = "Probe";
  Probe() = default;
  Probe(std::vector<std::string>* l, std::string n) : log(l), tagName(std::move(n)) {}
  std::vector<std::string>* log = nullptr;
  std::string tagName;
  int updates = 0;
  int fixedUpdates = 0;
  Ref<GameObject> other;
  Ref<Probe> otherProbe;

  void say(const char* what) {
    if (log) log->push_back(tagName + ":" + what);
  }
  void Awake() override { say("Awake"); }
  void OnEnable() override { say("OnEnable"); }
  void Start() override { say("Start"); }
  // Counted but not logged, so expected logs don't depend on how many fixed steps a frame happens
  // to run.
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override {
    ++updates;
    say("Update");
  }
  void LateUpdate() override { say("LateUpdate"); }
  void OnDisable() override { say("OnDisable"); }
  void OnDestroy() override { say("OnDestroy"); }
  void Ping() { say("Ping"); }
  void fields(Fields& f) override {
    f("tagName", tagName);
    f("other", other);
    f("otherProbe", otherProbe);
  }
  void methods(Methods& m) override { m("Ping", &Probe::Ping); }
};

}  // namespace eng::test
