#pragma once
// A scene with a physics world, stepped in the engine's order, and a component that records the
// physics events its object receives.
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace eng::test {

struct PhysicsScene {
  SlotTable slots;
  Time time;
  Scene scene{slots, time};
  PhysicsWorld physics{scene};

  void frame() {
    const int fixed = time.beginFrame(time.frameSeconds());
    scene.runPendingStarts();
    for (int i = 0; i < fixed; ++i) {
      scene.fixedUpdate();
      physics.step(time.fixedDeltaTime);
    }
    scene.update();
    scene.endFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  template <class C = BoxCollider>
  C& collider(const std::string& name, glm::vec3 at, Transform* parent = nullptr) {
    GameObject& o = scene.CreateObject(name, parent);
    o.transform.setLocalPosition(at);
    return o.AddComponent<C>();
  }
};

struct Recorder : Behaviour<Recorder> {
  static constexpr const char* TypeName = "Recorder";
  std::vector<std::string>* log = nullptr;
  std::vector<Collision> collisions;
  void say(const char* what, const Collider& other) {
    if (log) log->push_back(gameObject().name + ":" + what + ":" + other.gameObject().name);
  }
  void OnTriggerEnter(Collider& o) override { say("enter", o); }
  void OnTriggerStay(Collider& o) override { say("stay", o); }
  void OnTriggerExit(Collider& o) override { say("exit", o); }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    say("hit", *c.collider);
  }
};

// Moves a transform along one local axis (0 x, 1 y, 2 z) to v.
inline void SetLocalAxis(Transform& t, int axis, float v) {
  glm::vec3 p = t.localPosition();
  p[axis] = v;
  t.setLocalPosition(p);
}

// The log without repeated stays, e.g. {"a:enter:b", "a:stay:b", "a:exit:b"}.
inline std::vector<std::string> squeezed(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const auto& s : log)
    if (out.empty() || out.back() != s || s.find(":stay:") == std::string::npos) out.push_back(s);
  return out;
}

}  // namespace eng::test
