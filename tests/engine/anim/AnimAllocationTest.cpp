// Counts heap allocations, to show that a steady animation frame makes none.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AnimTestUtil.h"
#include "engine/scene/GameObject.h"

namespace {
// Atomic because the operator below serves the whole program, whatever the thread. It is
// initialised at compile time, so allocations made by static constructors before main can be
// counted too.
std::atomic<long> allocations{0};
}

// GCC takes malloc/free inside a replaced operator new/delete for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// The default array form of new calls this one, so arrays are counted as well. A size of zero asks
// malloc for one byte, since malloc(0) may return null and would look like a failure.
void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory now comes from malloc, so both delete forms must hand it back to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace eng;
using namespace eng::test;

namespace {

struct Counter : Behaviour<Counter> {
  static constexpr const char* TypeName = "Counter";
  int hits = 0;
  void Hit() { ++hits; }
  // Clip events find their handler by name, so Hit has to be listed here to be counted.
  void methods(Methods& m) override { m("Hit", &Counter::Hit); }
};

}  // namespace

TEST(AnimSystem, SteadyFramesDoNotAllocate) {
  AnimWorld w;
  auto& loop = w.clip("Loop", 0.5f, true);
  // The Active track switches the child Body; on the animator's own object it would stop playback.
  loop.tracks = {track("", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(0.5f, {1, 0, 0})}),
                 track("Body", TrackProperty::LocalRotation, {key(0, {0, 0, 0}), key(0.5f, {0, 180, 0})}),
                 track("Body", TrackProperty::Active, {onOff(0, true), onOff(0.25f, false)})};
  loop.events = {event(0.1f, "Hit"), event(0.3f, "Hit")};
  auto& once = w.clip("Once", 0.3f);
  once.events = {event(0.2f, "Hit")};
  std::vector<Counter*> counters;
  for (int i = 0; i < 20; ++i) {
    GameObject& o = w.scene.CreateObject("Passenger");
    w.scene.CreateObject("Body", &o.transform);
    auto& a = o.AddComponent<Animator>();
    a.states = {state("Idle", &loop), state("IdleVariation", &once)};
    a.triggers = {"IdleZiplineTrigger"};
    // The way back at the clip's end lets an animator take the trigger again, so transitions keep
    // happening while allocations are counted.
    a.transitions = {onTrigger({"Idle"}, "IdleVariation", "IdleZiplineTrigger"), afterEnd("IdleVariation", "Idle")};
    counters.push_back(&o.AddComponent<Counter>());
  }
  auto run = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      // Staggered by index: frame 0 triggers objects 0, 7 and 14, frame 1 triggers 6 and 13, so
      // the animators do not change state in step.
      for (size_t i = 0; i < counters.size(); ++i)
        if ((f + static_cast<int>(i)) % 7 == 0) counters[i]->GetComponent<Animator>()->SetTrigger("IdleZiplineTrigger");
      // Only the clock and the animation system are stepped, which keeps the rest of the scene's
      // frame out of the count.
      w.time.beginFrame(1.0 / 60);
      w.anim.update(w.time.deltaTime);
    }
  };
  run(120);  // warm up: method tables and the system's list fill once
  const long before = allocations.load();
  run(600);
  EXPECT_EQ(allocations.load() - before, 0);
  // Animators that stood still would also allocate nothing, so the count alone proves little.
  EXPECT_GT(counters[0]->hits, 20);  // the frames did play events
}
