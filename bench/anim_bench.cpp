// The animation system's frame with the cast of a later level, as counted in a 100-level run: 54
// animators, most on looping clips (24 waves, 20 passengers idling, a few waving, bobbing floes,
// birds, flags), a few holding a finished clip, and now and then a passenger's trigger that sends
// it to a one-off clip and back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "engine/anim/AnimSystem.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using eng::AnimationClip;
using eng::AnimationTrack;
using eng::Keyframe;
using eng::TrackProperty;

// Sets only the time and value; the keyframe's other settings, if it has them, keep their
// defaults.
Keyframe key(float t, glm::vec3 v) {
  Keyframe k;
  k.time = t;
  k.value = v;
  return k;
}

AnimationTrack track(std::string path, TrackProperty p, std::vector<Keyframe> keys) {
  AnimationTrack t;
  t.path = std::move(path);
  t.property = p;
  t.keys = std::move(keys);
  return t;
}

// Member order matters: the scene is built on the slots and the time, and the animation system on
// the scene, so each must be declared after what it refers to. Destruction then runs the other
// way.
struct Rig {
  eng::SlotTable slots;
  eng::Time time;
  eng::Scene scene{slots, time};
  eng::AnimSystem anim{scene};
  std::vector<eng::Animator*> passengers;

  // The clip lives as a component on a template object of the scene, and the caller gets a
  // reference to it for building states.
  AnimationClip& clip(const std::string& name, float length, bool loop, std::vector<AnimationTrack> tracks) {
    auto& c = scene.CreateTemplate(name).AddComponent<AnimationClip>();
    c.length = length;
    c.loop = loop;
    c.tracks = std::move(tracks);
    return c;
  }
  // States refer to a clip rather than copy it, so the 20 passengers share one set of five clips.
  // The offset is the name of a float parameter, not a number; empty means none is named.
  static eng::AnimState state(const std::string& name, AnimationClip& c, const std::string& offset = "") {
    eng::AnimState s;
    s.name = name;
    s.clip = c.ref<AnimationClip>();
    s.cycleOffset = offset;
    return s;
  }
  // Children must be listed parent first: "Body/ArmL" looks up "Body", which has to exist by then.
  // Only the first slash is split, so this handles paths one level below a child and no deeper.
  eng::Animator& animated(const std::string& name, std::initializer_list<const char*> children) {
    eng::GameObject& o = scene.CreateObject(name);
    for (const char* c : children) {
      eng::Transform* parent = &o.transform;
      std::string path = c;
      size_t slash = path.find('/');
      if (slash != std::string::npos) {
        parent = o.transform.Find(path.substr(0, slash));
        path = path.substr(slash + 1);
      }
      scene.CreateObject(path, parent);
    }
    return o.AddComponent<eng::Animator>();
  }

  Rig() {
    // The looping clips end on the same value they start with, so the wrap from the last key to
    // the first makes no jump.
    auto& idle = clip("Idle", 1.2f, true,
                      {track("Body", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(0.6f, {0, 0.05f, 0}), key(1.2f, {0, 0, 0})})});
    auto& hop = clip("Hop", 0.5f, false,
                     {track("Body", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(0.25f, {0, 0.35f, 0}), key(0.5f, {0, 0, 0})})});
    auto& look = clip("Look", 0.8f, false,
                      {track("Body", TrackProperty::LocalRotation, {key(0, {0, 0, 0}), key(0.4f, {0, 35, 0}), key(0.8f, {0, 0, 0})})});
    auto& handsUp = clip("HandsUp", 0.8f, true,
                         {track("Body/ArmL", TrackProperty::LocalRotation, {key(0, {0, 0, 160}), key(0.4f, {0, 0, 140}), key(0.8f, {0, 0, 160})}),
                          track("Body/ArmR", TrackProperty::LocalRotation, {key(0, {0, 0, -160}), key(0.4f, {0, 0, -140}), key(0.8f, {0, 0, -160})})});
    // A single key in a short clip that does not loop: this is the finished clip being held.
    auto& still = clip("Still", 0.1f, false, {track("Body", TrackProperty::LocalPosition, {key(0, {0, 0, 0})})});
    auto& wave = clip("Wave", 3.f, true,
                      {track("Model", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(1.5f, {0.9f, 0.03f, 0.5f}), key(3, {0, 0, 0})}),
                       track("Model", TrackProperty::LocalScale, {key(0, {3, 0.02f, 0.45f}), key(1.5f, {4, 0.02f, 0.55f}), key(3, {3, 0.02f, 0.45f})})});
    auto& flap = clip("Flap", 0.5f, true,
                      {track("WingL", TrackProperty::LocalRotation, {key(0, {0, 0, 25}), key(0.25f, {0, 0, -20}), key(0.5f, {0, 0, 25})}),
                       track("WingR", TrackProperty::LocalRotation, {key(0, {0, 0, -25}), key(0.25f, {0, 0, 20}), key(0.5f, {0, 0, -25})})});
    auto& flag = clip("Flag", 1.f, true,
                      {track("Cloth", TrackProperty::LocalRotation, {key(0, {0, -15, 0}), key(0.5f, {0, 15, 0}), key(1, {0, -15, 0})})});
    auto& bob = clip("Bob", 2.4f, true,
                     {track("Model", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(1.2f, {0, 0.18f, 0}), key(2.4f, {0, 0, 0})}),
                      track("Model", TrackProperty::LocalRotation, {key(0, {0, 0, -6}), key(1.2f, {0, 0, 6}), key(2.4f, {0, 0, -6})})});

    // The names in these child lists must match the track paths of the clips above, since the
    // tracks address objects by path.
    for (int i = 0; i < 20; ++i) {
      eng::Animator& a = animated("Passenger" + std::to_string(i), {"Body", "Body/ArmL", "Body/ArmR"});
      // "Idle" and "idle" are two different states, the first looping and the second still, so the
      // case of the name matters.
      a.states = {state("Idle", idle, "Cycle"), state("idle", still), state("IdleHop", hop), state("IdleLook", look),
                  state("IdleHandsUp", handsUp, "Cycle")};
      // Passengers 3 and 13 start with hands up, 5 and 15 start still, and the other 16 start in
      // the looping idle.
      a.entryState = i % 10 == 3 ? "IdleHandsUp" : i % 10 == 5 ? "idle" : "Idle";
      a.floats = {{"Cycle", 0}};
      a.triggers = {"idleTrigger", "IdleZiplineTrigger"};
      // Two transitions leave "Idle" on the same trigger. Only this one also carries a threshold
      // on Cycle, so the passenger's Cycle value bears on which one-off clip it gets.
      eng::AnimTransition toHop;
      toHop.from = {"Idle"};
      toHop.to = "IdleHop";
      toHop.trigger = "idleTrigger";
      toHop.floatParam = "Cycle";
      toHop.threshold = 0.5f;
      eng::AnimTransition toLook;
      toLook.from = {"Idle"};
      toLook.to = "IdleLook";
      toLook.trigger = "idleTrigger";
      // No trigger here: the exit time brings the passenger back to "Idle" after the one-off clip,
      // ready for its next trigger.
      eng::AnimTransition back;
      back.from = {"IdleHop", "IdleLook"};
      back.to = "Idle";
      back.exitTime = true;
      eng::AnimTransition zip;
      zip.from = {"IdleHandsUp"};
      zip.to = "IdleHop";
      zip.trigger = "IdleZiplineTrigger";
      a.transitions = {toHop, toLook, back, zip};
      // Spreads the passengers over ten phases, 0 to 0.9: passengers 7 and 17 both get 0.7. It
      // comes after the floats are assigned, which would otherwise put Cycle back to 0.
      a.SetFloat("Cycle", static_cast<float>(i % 10) / 10.f);
      // The pointer is used for the whole run, so an animator must stay at its address while more
      // objects are created.
      passengers.push_back(&a);
    }
    // The first 24 are waves and the last four are bobbing floes. The step of 0.137 gives each its
    // own offset, which passes 1 from i = 8 on (1.096).
    for (int i = 0; i < 28; ++i) {
      eng::Animator& a = animated("Wave" + std::to_string(i), {"Model"});
      a.states = {state("Loop", i >= 24 ? bob : wave, "Cycle")};
      a.floats = {{"Cycle", static_cast<float>(i) * 0.137f}};
    }
    for (int i = 0; i < 4; ++i) {
      eng::Animator& a = animated("Bird" + std::to_string(i), {"WingL", "WingR"});
      a.states = {state("Loop", flap, "Cycle")};
      a.floats = {{"Cycle", 0.3f}};
    }
    for (int i = 0; i < 2; ++i) {
      eng::Animator& a = animated("Flag" + std::to_string(i), {"Cloth"});
      a.states = {state("Loop", flag, "Cycle")};
      a.floats = {{"Cycle", 0.428f}};
    }
  }

  // Advances the rig by one 60 Hz step. The trigger is set before the update so that this frame's
  // update can see it, and the clock is moved on before its delta is read. Passengers take turns
  // every 20 frames: f = 0 picks passenger 0, f = 20 picks 1, and f = 400 comes round to 0 again.
  void frame(int f) {
    // Now and then a passenger starts a one-off clip, as the dock does.
    if (f % 20 == 0) passengers[static_cast<size_t>(f / 20) % passengers.size()]->SetTrigger("idleTrigger");
    time.beginFrame(1.0 / 60);
    anim.update(time.deltaTime);
  }
};

// The 600 untimed frames are ten seconds of play and hold 30 triggers, so each passenger has been
// triggered at least once before measuring starts. First-time allocations made in that stretch
// stay out of the count.
void BM_AnimatorsFrame(benchmark::State& state) {
  Rig rig;
  int f = 0;
  for (; f < 600; ++f) rig.frame(f);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    // f runs on from the warm-up, so the turn-taking of triggers continues without a restart.
    rig.frame(f++);
    benchmark::ClobberMemory();
  }
  // The 54 here and in the item counts is 20 + 28 + 4 + 2 from the rig's loops and must be changed
  // along with them.
  state.counters["animators"] = 54;
  // An average over all timed frames: an allocation made only on trigger frames, one in 20, would
  // show as 0.05.
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * 54);
}
BENCHMARK(BM_AnimatorsFrame)->Unit(benchmark::kMicrosecond);

// The same with the caches as the rest of a game frame leaves them: 4 MB of other work read
// between frames (not timed), so the animators' memory comes from far away each frame.
void BM_AnimatorsFrameCold(benchmark::State& state) {
  Rig rig;
  int f = 0;
  for (; f < 600; ++f) rig.frame(f);
  // 4 << 17 is 524288 elements of 8 bytes, which makes the 4 MB.
  std::vector<uint64_t> other(4 << 17, 1);
  uint64_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A step of 8 elements is 64 bytes, a common cache line size, so one touch per step is enough
    // to pull in the whole buffer. The increment writes each line as well.
    for (size_t i = 0; i < other.size(); i += 8) sum += other[i]++;
    state.ResumeTiming();
    rig.frame(f++);
    benchmark::ClobberMemory();
  }
  // Uses the sum, so the compiler cannot drop the reads that feed it.
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 54);
}
BENCHMARK(BM_AnimatorsFrameCold)->Unit(benchmark::kMicrosecond);

}  // namespace
