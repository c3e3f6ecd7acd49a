/*
 * Checks that methods registered under a string name can be scheduled, repeated, called with an
 * argument or run as coroutines, and that fixed steps follow scaled time. Caller's methods append
 * a name and a clock reading to one list, and the tests advance a small world frame by frame, then
 * compare counts and readings with the time passed. A frame adds 1/60 s of unscaled time, so 60
 * frames make one second at scale 1.
 */
#include <gtest/gtest.h>

#include "SceneTestUtil.h"

using namespace eng;

namespace {

struct Caller : Behaviour<Caller> {
  static constexpr const char* TypeName = "Caller";
  std::vector<std::pair<std::string, double>> calls;
  int arg = 0;
  void Tick() { calls.emplace_back("Tick", scene().time().time); }
  void Once() { calls.emplace_back("Once", scene().time().time); }
  void SetArg(int v) { arg = v; }
  // Logs before it waits, so the first entry comes at the start and not half a second later. It
  // has no end of its own: it runs until it is stopped or its object is switched off or destroyed.
  Routine Loop() {
    for (;;) {
      calls.emplace_back("Loop", scene().time().time);
      co_await WaitForSeconds(0.5);
    }
  }
  Routine Real() {
    co_await WaitForSecondsRealtime(0.5);
    calls.emplace_back("Real", scene().time().unscaledTime);
  }
  // Stores frame numbers in the slot that Tick uses for times.
  Routine Frames() {
    calls.emplace_back("F", scene().time().frameCount);
    co_await NextFrame();
    calls.emplace_back("F", scene().time().frameCount);
    co_await NextFrame();
    calls.emplace_back("F", scene().time().frameCount);
  }
  Routine SelfStop() {
    calls.emplace_back("SelfStop", 0);
    // The call returns into the still running body, which goes on to the next co_await and is
    // never resumed from there.
    StopCoroutine("SelfStop");
    co_await NextFrame();
    calls.emplace_back("SelfStop-after", 0);
  }
  // The strings given here are the ones Invoke, StartCoroutine and Call look up; an unregistered
  // name makes Call return false.
  void methods(Methods& m) override {
    m("Tick", &Caller::Tick);
    m("Once", &Caller::Once);
    m("SetArg", &Caller::SetArg);
    m("Loop", &Caller::Loop);
    m("Real", &Caller::Real);
    m("Frames", &Caller::Frames);
    m("SelfStop", &Caller::SelfStop);
  }
  int count(const std::string& n) const {
    int k = 0;
    for (auto& c : calls) k += c.first == n;
    return k;
  }
};

}  // namespace

TEST(CallsByName, InvokeRunsAfterDelayInGameTime) {
  test::World w;
  auto& c = w.scene.CreateObject("C").AddComponent<Caller>();
  c.Invoke("Once", 1.5);
  // Set after the Invoke, yet it still halves the wait: 1.5 s of game time takes 45 frames instead
  // of 90.
  w.time.timeScale = 2;
  w.frames(44);  // 44 frames at scale 2 = 1.4667 s
  EXPECT_EQ(c.count("Once"), 0);
  w.frames(1);  // 1.5 s
  ASSERT_EQ(c.count("Once"), 1);
  EXPECT_NEAR(c.calls[0].second, 1.5, 1e-6);
  w.frames(100);
  EXPECT_EQ(c.count("Once"), 1);
}

TEST(CallsByName, InvokeRepeatingAndCancel) {
  test::World w;
  auto& c = w.scene.CreateObject("C").AddComponent<Caller>();
  c.InvokeRepeating("Tick", 0.5, 0.25);
  EXPECT_TRUE(c.IsInvoking("Tick"));
  w.frames(60);  // 1 s: at 0.5, 0.75, 1.0
  EXPECT_EQ(c.count("Tick"), 3);
  c.CancelInvoke("Tick");
  EXPECT_FALSE(c.IsInvoking("Tick"));
  w.frames(60);
  EXPECT_EQ(c.count("Tick"), 3);
  // Time scale 0 stops game-time calls.
  c.Invoke("Once", 0.1);
  w.time.timeScale = 0;
  w.frames(60);
  EXPECT_EQ(c.count("Once"), 0);
}

TEST(CallsByName, InvokeOfDestroyedTargetIsDropped) {
  test::World w;
  GameObject& o = w.scene.CreateObject("C");
  auto& c = o.AddComponent<Caller>();
  c.Invoke("Once", 0.1);
  w.scene.Destroy(o);
  // 20 frames are 0.33 s, well past the 0.1 s delay. The component is gone by then, so only the
  // scene can be asked.
  w.frames(20);  // nothing runs and nothing crashes
  EXPECT_EQ(w.scene.objectCount(), 0u);
}

TEST(CallsByName, CallWithArgumentAndUnknownName) {
  test::World w;
  auto& c = w.scene.CreateObject("C").AddComponent<Caller>();
  MethodArg a;
  a.kind = MethodArg::Int;
  a.i = 7;
  EXPECT_TRUE(c.Call("SetArg", a));
  EXPECT_EQ(c.arg, 7);
  EXPECT_FALSE(c.Call("Nope"));
}

TEST(Routines, WaitForSecondsScaledAndRealtime) {
  test::World w;
  auto& c = w.scene.CreateObject("C").AddComponent<Caller>();
  c.StartCoroutine("Loop");  // runs at once to its first wait
  EXPECT_EQ(c.count("Loop"), 1);
  w.frames(60);
  EXPECT_EQ(c.count("Loop"), 3);  // 0, 0.5, 1.0
  w.time.timeScale = 0.5f;
  c.StartCoroutine("Real");
  // 29 frames are 0.483 s of real time and the 30th makes 0.5 s. Game time has moved only 0.25 s
  // by then, so a scaled wait would not have ended.
  w.frames(29);
  EXPECT_EQ(c.count("Real"), 0);
  w.frames(1);
  EXPECT_EQ(c.count("Real"), 1);
  c.StopCoroutine("Loop");
  const int loops = c.count("Loop");
  w.frames(120);
  EXPECT_EQ(c.count("Loop"), loops);
}

TEST(Routines, NextFrameResumesOncePerFrame) {
  test::World w;
  auto& c = w.scene.CreateObject("C").AddComponent<Caller>();
  w.frame();
  c.StartCoroutine("Frames");
  // The start itself logs frame 1, two resumes log 2 and 3, and the third frame adds nothing.
  w.frames(3);
  ASSERT_EQ(c.count("F"), 3);
  EXPECT_EQ(c.calls[0].second, 1);
  EXPECT_EQ(c.calls[1].second, 2);
  EXPECT_EQ(c.calls[2].second, 3);
}

TEST(Routines, EndWithTheirObjectAndStopWhenSwitchedOff) {
  test::World w;
  GameObject& o = w.scene.CreateObject("C");
  auto& c = o.AddComponent<Caller>();
  c.StartCoroutine("Loop");
  o.SetActive(false);
  w.frames(60);
  EXPECT_EQ(c.count("Loop"), 1);
  EXPECT_EQ(w.scene.routineCount(), 0u);
  // Switching the object on again does not revive the old routine, so a new one is started for the
  // destroy case.
  o.SetActive(true);
  c.StartCoroutine("Loop");
  w.scene.Destroy(o);
  w.frames(60);
  EXPECT_EQ(w.scene.routineCount(), 0u);
}

TEST(Routines, StopFromInsideItself) {
  test::World w;
  auto& c = w.scene.CreateObject("C").AddComponent<Caller>();
  c.StartCoroutine("SelfStop");
  w.frames(3);
  EXPECT_EQ(c.count("SelfStop"), 1);
  EXPECT_EQ(c.count("SelfStop-after"), 0);
}

TEST(Time, FixedStepsFollowScaledTimeWithCap) {
  test::World w;
  auto& p = w.scene.CreateObject("P").AddComponent<test::Probe>();
  w.frames(60);
  EXPECT_EQ(p.fixedUpdates, 50);  // 1 s / 0.02
  w.time.timeScale = 6;
  p.fixedUpdates = 0;
  w.frames(60);
  // 6 s of game time at 0.02 s a step, with one step of slack for rounding.
  EXPECT_NEAR(p.fixedUpdates, 300, 1);
  w.time.timeScale = 100;
  p.fixedUpdates = 0;
  // This frame spans 100/60 = 1.67 s, about 83 steps' worth, so the cap decides the count.
  w.frame();
  EXPECT_EQ(p.fixedUpdates, w.time.maxFixedStepsPerFrame);
  // 60 + 60 + 1 frames: neither the scale nor the cap touches unscaled time.
  EXPECT_NEAR(w.time.unscaledTime, 121.0 / 60, 1e-9);
}
