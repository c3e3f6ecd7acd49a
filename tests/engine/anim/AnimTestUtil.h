#pragma once
// A scene stepped the way the engine steps it, with the animation system in its place, and
// small builders for clips and state machines.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"

namespace eng::test {

struct AnimWorld {
  SlotTable slots;
  Time time;
  Scene scene{slots, time};
  AnimSystem anim{scene};

  // One frame of realDt seconds (quarter seconds keep the arithmetic exact).
  void frame(double realDt = 0.25) {
    time.beginFrame(realDt);
    scene.runPendingStarts();
    scene.update();
    scene.runInvokes();
    scene.runRoutines();
    anim.update(time.deltaTime);
    scene.lateUpdate();
    scene.endFrame();
  }
  void frames(int n, double realDt = 0.25) {
    for (int i = 0; i < n; ++i) frame(realDt);
  }

  // A clip on its own template, as scene data holds them.
  AnimationClip& clip(const std::string& name, float length, bool loop = false) {
    auto& c = scene.CreateTemplate(name).AddComponent<AnimationClip>();
    c.length = length;
    c.loop = loop;
    return c;
  }
};

inline Keyframe key(float t, glm::vec3 v) {
  Keyframe k;
  k.time = t;
  k.value = v;
  return k;
}

inline Keyframe onOff(float t, bool on) {
  Keyframe k;
  k.time = t;
  k.active = on;
  return k;
}

inline AnimationTrack track(std::string path, TrackProperty p, std::vector<Keyframe> keys) {
  AnimationTrack t;
  t.path = std::move(path);
  t.property = p;
  t.keys = std::move(keys);
  return t;
}

inline AnimationEvent event(float t, std::string method) {
  AnimationEvent e;
  e.time = t;
  e.method = std::move(method);
  return e;
}

inline AnimState state(std::string name, AnimationClip* clip, float speed = 1) {
  AnimState s;
  s.name = std::move(name);
  if (clip) s.clip = clip->ref<AnimationClip>();
  s.speed = speed;
  return s;
}

inline AnimTransition onTrigger(std::vector<std::string> from, std::string to, std::string trigger) {
  AnimTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.trigger = std::move(trigger);
  return t;
}

inline AnimTransition afterEnd(std::string from, std::string to) {
  AnimTransition t;
  t.from = {std::move(from)};
  t.to = std::move(to);
  t.exitTime = true;
  return t;
}

}  // namespace eng::test
