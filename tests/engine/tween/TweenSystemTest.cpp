/*
 * Checks the tween system by stepping a small world in fixed 1/60 s frames and comparing values,
 * handles and callback counts with results worked out by hand. A test starts tweens on an object,
 * a component or no target, runs a known number of frames, then reads what was written. Starting a
 * tween writes nothing by itself, since values move in the update inside a frame. Half-way values
 * are compared with a tolerance, while landings are mostly compared exactly, because a finished
 * tween must leave its precise end value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

using namespace eng;

namespace {

// One step of the test clock in seconds. The frame counts in the tests rest on it: 30 frames are
// 0.5 s, 15 are 0.25 s and 6 are 0.1 s.
constexpr float kFrame = 1.f / 60.f;

// A scene, its time and the tween system, stepped a frame of 1/60 s at a time the way the
// engine does (tweens after the frame's time is computed, destroys at the end of the frame).
struct TweenWorld {
  explicit TweenWorld(uint64_t seed = 7) : random(seed) {}
  // Declaration order matters from here on: members are built top to bottom, so slots and time
  // exist before the scene that takes them, and the scene, time and random exist before the tween
  // system. Destruction runs the other way round.
  SlotTable slots;
  Time time;
  Scene scene{slots, time};
  Random random;
  TweenSystem tweens{scene, time, &random};

  // Both deltas are passed on, so a single update can serve scaled and unscaled tweens. The delta
  // is fixed before the tweens run, so a time scale written by a tween first counts in the next
  // frame.
  void frame() {
    time.beginFrame(time.frameSeconds());
    tweens.update(time.deltaTime, time.unscaledDeltaTime);
    scene.endFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Returns a Ref instead of a plain reference, so a test can still hold and pass the target after
  // the object is destroyed. Names need not be unique: several objects here share the default one.
  Ref<GameObject> object(const glm::vec3& pos = glm::vec3(0.f), const std::string& name = "obj") {
    GameObject& o = scene.CreateObject(name);
    o.transform.setLocalPosition(pos);
    return o.ref();
  }
};

// A component owning a colour, as a UI image would.
struct Tint : Behaviour<Tint> {
  static constexpr const char* TypeName = "Tint";
  // Starts with every channel at 1, so a fade towards 0 has a plain half-way value of 0.5.
  Color color{1.f, 1.f, 1.f, 1.f};
};

// Compares per component with an absolute tolerance, for values that pass through a parent
// transform or are caught mid-tween, where float rounding would defeat an exact comparison.
void expectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Tween, MoveByDurationWithTheDefaultEase) {
  TweenWorld w;
  auto a = w.object();
  auto b = w.object();
  int done = 0;
  auto h = w.tweens.moveLocal(a, {10.f, 0.f, 0.f}, 1.f).ease(Ease::Linear).onComplete([&] { ++done; });
  w.tweens.moveLocal(b, {10.f, 0.f, 0.f}, 1.f);  // out-quad unless told otherwise
  w.frames(30);
  EXPECT_NEAR(a->transform.localPosition().x, 5.f, 1e-3f);
  // Both tweens are half way at 0.5 s. Linear gives 10 * 0.5 = 5, while out-quad gives 1 - (1 -
  // 0.5)^2 = 0.75 of the way, so 7.5.
  EXPECT_NEAR(b->transform.localPosition().x, 7.5f, 1e-3f);
  EXPECT_TRUE(h.running());
  w.frames(30);
  // Exact on purpose. Sixty float steps of 1/60 need not add up to exactly 1, yet the tween has to
  // end on this frame and leave the end value itself, not a value interpolated close to it.
  EXPECT_EQ(a->transform.localPosition(), glm::vec3(10.f, 0.f, 0.f));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(done, 1);
  // Further frames show that the completion callback is not repeated and that the finished tweens
  // have left the active count.
  w.frames(5);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(w.tweens.activeCount(), 0u);
}

TEST(Tween, WorldMoveUnderAMovedParentAndAxisMovesSideBySide) {
  TweenWorld w;
  auto parent = w.object({100.f, 0.f, 0.f}, "parent");
  auto child = w.object({}, "child");
  // Passing false keeps the child's local position at zero, so in world space it starts at the
  // parent's (100, 0, 0).
  child->transform.SetParent(&parent->transform, false);
  w.tweens.move(child, {1.f, 2.f, 3.f}, 0.5f);
  // Two one-axis tweens on one object must not overwrite each other's axis.
  auto c = w.object({0.f, 0.f, 0.f}, "c");
  w.tweens.moveLocalAxis(c, Axis::Y, 4.f, 0.5f);
  // This one ends after 15 frames while the Y tween runs for 30. For the second half the Y tween
  // must leave x at the -2 written here.
  w.tweens.moveLocalAxis(c, Axis::X, -2.f, 0.25f);
  w.frames(30);
  expectVec(child->transform.position(), {1.f, 2.f, 3.f});
  // The move was given in world space, so the local position has to make up for the parent: 1 -
  // 100 = -99 on x.
  expectVec(child->transform.localPosition(), {-99.f, 2.f, 3.f});
  expectVec(c->transform.localPosition(), {-2.f, 4.f, 0.f});
}

TEST(Tween, SpeedBasedDurationIsMeasuredWhenTheTweenStarts) {
  TweenWorld w;
  auto ship = w.object({0.f, 0.f, 0.f});
  int done = 0;
  // Measured from the position at this call, 12 units at 6 u/s would take 2 s. The checks below
  // expect 1 s, which only fits a distance measured once the delay is over.
  auto h = w.tweens.moveAxisAtSpeed(ship, Axis::Z, 12.f, 6.f).ease(Ease::Linear).delay(0.5f).onComplete([&] { ++done; });
  w.frames(10);
  ship->transform.setLocalPosition({3.f, 0.f, 6.f});  // moved while the tween waits
  w.frames(20);                                     // delay over: 6 units left at 6 u/s is 1 s
  // Frame 30 is the one on which the 0.5 s delay runs out, so no time is left over for the move
  // and z is still at its start.
  EXPECT_NEAR(ship->transform.localPosition().z, 6.f, 1e-5f);
  w.frames(30);
  // Half of the 1 s move is done: 6 + 6 * 0.5 = 9.
  EXPECT_NEAR(ship->transform.localPosition().z, 9.f, 1e-3f);
  EXPECT_EQ(ship->transform.localPosition().x, 3.f);  // other axes untouched
  // Stops one frame short of the full second, so the two checks of the handle pin the end to
  // exactly the 60th frame of movement.
  w.frames(29);
  EXPECT_TRUE(h.running());
  w.frame();
  EXPECT_FALSE(h.running());
  EXPECT_EQ(ship->transform.localPosition().z, 12.f);
  EXPECT_EQ(done, 1);
}

TEST(Tween, DelayWaitsThenReadsTheStartValue) {
  TweenWorld w;
  float v = 0.f;
  auto h = w.tweens.value(TweenTarget::none(), [&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f)
               .ease(Ease::Linear)
               .delay(0.25f);
  // 14 frames are about 0.233 s, just inside the 0.25 s delay. The 15th frame uses up the rest, so
  // the change to v below is the last one the tween can pick up as its start.
  w.frames(14);
  v = 4.f;  // changed during the delay: the tween must start from here
  w.frame();
  EXPECT_NEAR(v, 4.f, 1e-5f);
  w.frames(30);
  // Half way from the changed start: 4 + (10 - 4) * 0.5 = 7. A start value read when the tween was
  // created would give 5.
  EXPECT_NEAR(v, 7.f, 1e-3f);
  w.frames(30);
  EXPECT_EQ(v, 10.f);
  EXPECT_FALSE(h.running());
}

TEST(Tween, ScaledAndUnscaledTimeUnderTimeScale) {
  struct Case {
    float scale;
    int scaledFrames;    // frames until the 1 s scaled tween ends (-1: never)
    int unscaledFrames;  // frames until the 1 s unscaled tween ends
  };
  // At scale 0 no scaled time passes, so that tween never ends. At scale 6 a frame is worth 6/60 =
  // 0.1 s, so 1 s takes 10 frames. The unscaled tween needs 60 frames in both cases.
  for (const Case c : {Case{0.f, -1, 60}, Case{6.f, 10, 60}}) {
    SCOPED_TRACE(c.scale);
    TweenWorld w;
    w.time.timeScale = c.scale;
    float s = 0.f, u = 0.f;
    auto hs = w.tweens.value(TweenTarget::none(), [&] { return s; }, [&](float x) { s = x; }, 1.f, 1.f);
    auto hu = w.tweens.value(TweenTarget::none(), [&] { return u; }, [&](float x) { u = x; }, 1.f, 1.f).unscaled();
    // -1 means not ended yet. The loop stores only the first frame on which a handle has stopped,
    // and it runs to 90 so that a late end would show up as a wrong number.
    int scaledEnd = -1, unscaledEnd = -1;
    for (int f = 1; f <= 90; ++f) {
      w.frame();
      if (scaledEnd < 0 && !hs.running()) scaledEnd = f;
      if (unscaledEnd < 0 && !hu.running()) unscaledEnd = f;
    }
    EXPECT_EQ(scaledEnd, c.scaledFrames);
    EXPECT_EQ(unscaledEnd, c.unscaledFrames);
    EXPECT_EQ(u, 1.f);
    EXPECT_EQ(s, c.scale > 0 ? 1.f : 0.f);
  }
}

TEST(Tween, TimeScaleTweenRunsOnRealTimeWhileItChangesTheScale) {
  TweenWorld w;
  w.time.timeScale = 6.f;
  Time& t = w.time;
  // The tween writes the very scale that game time depends on. Without unscaled() its own progress
  // would change speed with each value it writes, and it would not end after the 6 frames counted
  // below.
  auto h = w.tweens.value(TweenTarget::none(), [&t] { return t.timeScale; }, [&t](float v) { t.timeScale = v; }, 0.3f, 0.1f)
               .ease(Ease::InSine)
               .unscaled();
  w.frames(3);
  // In-sine is at about 0.293 half way through, so the scale has only come down from 6 to about
  // 4.33.
  EXPECT_NEAR(w.time.timeScale, 6.f + (0.3f - 6.f) * EaseValue(Ease::InSine, 0.5f), 1e-3f);
  w.frames(3);  // 0.1 s of real time, however slow game time has become
  EXPECT_FALSE(h.running());
  EXPECT_EQ(w.time.timeScale, 0.3f);
  // The delta of the previous frame was computed before the tween wrote its last value, so one
  // more frame is needed before deltaTime reflects the scale of 0.3.
  w.frame();
  EXPECT_NEAR(w.time.deltaTime, 0.3f * kFrame, 1e-6f);
}

TEST(Tween, JumpPeaksAtItsPowerAndLandsOnTheEnd) {
  TweenWorld w;
  auto p = w.object({0.f, 1.f, 0.f});
  int done = 0;
  w.tweens.jump(p, {4.f, 1.f, 2.f}, 2.f, 2, 1.f).ease(Ease::Linear).onComplete([&] { ++done; });
  std::vector<float> heights;
  for (int f = 0; f < 60; ++f) {
    w.frame();
    // Stored after the step, so index i is the height after i + 1 frames. Index 14 is therefore
    // 0.25 s, the top of the first hop, at the ground height 1 plus the power 2.
    heights.push_back(p->transform.position().y);
  }
  // Two hops over 1 s: tops at 0.25 s and 0.75 s, back on the ground in between.
  EXPECT_NEAR(heights[14], 3.f, 1e-3f);
  EXPECT_NEAR(heights[29], 1.f, 1e-3f);
  EXPECT_NEAR(heights[44], 3.f, 1e-3f);
  for (float y : heights) EXPECT_LE(y, 3.f + 1e-4f);
  EXPECT_EQ(p->transform.position(), glm::vec3(4.f, 1.f, 2.f));
  EXPECT_EQ(done, 1);
}

TEST(Tween, JumpLocalFollowsAMovingParent) {
  TweenWorld w;
  auto seat = w.object({0.f, 0.f, 5.f}, "seat");
  auto p = w.object({-3.f, 0.f, 5.f}, "passenger");
  // Passing true keeps the world position, so the passenger's local position becomes (-3, 0, 0)
  // under the seat at z = 5.
  p->transform.SetParent(&seat->transform, true);
  w.tweens.jumpLocal(p, {0.f, 0.f, 0.f}, 1.f, 1, 0.5f).ease(Ease::Linear);
  for (int f = 0; f < 30; ++f) {
    seat->transform.setLocalPosition(seat->transform.localPosition() + glm::vec3(0.f, 0.f, 0.5f));  // the ship sails on
    w.frame();
    // After one of 30 frames the progress is 1/30. On x that is -3 + 3/30 = -2.9, and the height
    // follows the parabola 4 * p * (1 - p) with p = 1/30. Local z stays 0 although the seat has
    // already moved.
    if (f == 0) expectVec(p->transform.localPosition(), {-2.9f, 4.f / 30.f * (29.f / 30.f), 0.f});
  }
  expectVec(p->transform.localPosition(), {0.f, 0.f, 0.f});
  // The seat has travelled 30 * 0.5 = 15 units to z = 20 meanwhile. A jump aimed at a fixed world
  // point would have missed it.
  expectVec(p->transform.position(), seat->transform.position());
}

TEST(Tween, PunchReturnsExactlyToItsStart) {
  TweenWorld w;
  auto model = w.object();
  model->transform.setLocalScale({1.5f, 1.5f, 1.5f});
  auto bouncer = w.object({0.f, 2.f, 0.f});
  w.tweens.punchScale(model, {0.2f, 0.2f, 0.2f}, 0.5f, 5, 1.f);
  // Elasticity 0: it swings out and back but never past the start.
  w.tweens.punchPosition(bouncer, {0.f, 1.f, 0.f}, 0.5f, 5, 0.f);
  float maxDev = 0.f, minY = 2.f;
  // The punches last 30 frames. Stopping at 29 keeps the final landing out of the measured
  // extremes and leaves it to the exact checks after the last frame.
  for (int f = 0; f < 29; ++f) {
    w.frame();
    maxDev = std::max(maxDev, std::abs(model->transform.localScale().x - 1.5f));
    minY = std::min(minY, bouncer->transform.localPosition().y);
  }
  // The lower bound proves that the scale really swung, since a tween that did nothing would pass
  // the upper bound and the exact return below.
  EXPECT_GT(maxDev, 0.05f);
  EXPECT_LE(maxDev, 0.2f + 1e-5f);
  EXPECT_GE(minY, 2.f - 1e-6f);
  w.frame();
  EXPECT_EQ(model->transform.localScale(), glm::vec3(1.5f));
  EXPECT_EQ(bouncer->transform.localPosition(), glm::vec3(0.f, 2.f, 0.f));
}

TEST(Tween, ShakeStaysWithinStrengthAndEndsAtTheStart) {
  // Each run builds a fresh world from its seed, so runs share no random state. Besides the path
  // it reports the next number the generator gives after the shake, which reveals whether the
  // shake drew from it.
  auto run = [](uint64_t seed, bool snap, std::vector<glm::vec3>* path, uint64_t* nextDraw) {
    TweenWorld w(seed);
    auto rig = w.object({10.f, 20.f, 30.f});
    w.tweens.shakePosition(rig, 0.6f, {1.f, 2.f, 0.f}, 10, 90.f, snap, true);
    // 36 frames are the full 0.6 s, so the last stored position is the one after the shake has
    // ended.
    for (int f = 0; f < 36; ++f) {
      w.frame();
      path->push_back(rig->transform.localPosition());
    }
    *nextDraw = w.random.next();
  };
  std::vector<glm::vec3> a, b, c, snapped;
  uint64_t drawA, drawB, drawC, drawS;
  run(1, false, &a, &drawA);
  run(1, false, &b, &drawB);
  run(2, false, &c, &drawC);
  run(1, true, &snapped, &drawS);
  EXPECT_EQ(a.back(), glm::vec3(10.f, 20.f, 30.f));
  EXPECT_EQ(snapped.back(), glm::vec3(10.f, 20.f, 30.f));
  float moved = 0.f;
  for (const glm::vec3& p : a) {
    EXPECT_LE(std::abs(p.x - 10.f), 1.f + 1e-5f);
    EXPECT_LE(std::abs(p.y - 20.f), 2.f + 1e-5f);
    EXPECT_EQ(p.z, 30.f);  // no strength on z
    moved = std::max(moved, glm::length(p - glm::vec3(10.f, 20.f, 30.f)));
  }
  EXPECT_GT(moved, 0.3f);
  // With snapping, each written position has whole coordinates. The start is whole too, so landing
  // exactly on it agrees with this check.
  for (const glm::vec3& p : snapped) EXPECT_EQ(p, glm::round(p));
  // All randomness comes from the engine's source: same seed, same shake; it drew from it.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // A fresh generator with the seed of run a gives the number that run would have reported if the
  // shake had taken nothing from the world's generator.
  Random untouched(1);
  EXPECT_NE(drawA, untouched.next());
}

TEST(Tween, KillKillCompletingAndCompleteNow) {
  enum class Stop { Kill, KillCompleting, CompleteNow, HandleKill, HandleComplete };
  struct Case {
    Stop how;
    bool endValue;
  };
  for (const Case c : {Case{Stop::Kill, false}, Case{Stop::KillCompleting, true}, Case{Stop::CompleteNow, true},
                       Case{Stop::HandleKill, false}, Case{Stop::HandleComplete, true}}) {
    SCOPED_TRACE(static_cast<int>(c.how));
    TweenWorld w;
    auto o = w.object();
    int done = 0, delayedDone = 0;
    auto h = w.tweens.moveLocal(o, {8.f, 0.f, 0.f}, 1.f).ease(Ease::Linear).onComplete([&] { ++done; });
    // A second tween still in its delay: completing it must still land on its end value.
    auto d = w.tweens.scale(o, {3.f, 3.f, 3.f}, 1.f).delay(5.f).onComplete([&] { ++delayedDone; });
    // After 0.5 s the move is half way at x = 4, while the scale tween still has 4.5 s of delay
    // ahead and has not touched the scale.
    w.frames(30);
    switch (c.how) {
      // The count of 2 includes the tween that is still waiting, so a delayed tween already
      // belongs to its target.
      case Stop::Kill: EXPECT_EQ(w.tweens.kill(o), 2); break;
      case Stop::KillCompleting: EXPECT_EQ(w.tweens.kill(o, true), 2); break;
      case Stop::CompleteNow: EXPECT_EQ(w.tweens.complete(o), 2); break;
      case Stop::HandleKill: h.kill(); d.kill(); break;
      case Stop::HandleComplete: h.complete(); d.complete(); break;
    }
    EXPECT_FALSE(h.running());
    EXPECT_FALSE(d.running());
    EXPECT_EQ(done, c.endValue ? 1 : 0);
    EXPECT_EQ(delayedDone, c.endValue ? 1 : 0);
    EXPECT_NEAR(o->transform.localPosition().x, c.endValue ? 8.f : 4.f, 1e-3f);
    EXPECT_EQ(o->transform.localScale(), c.endValue ? glm::vec3(3.f) : glm::vec3(1.f));
    // The move had only 30 frames left, so a tween that survived the stop would reach x = 8 in
    // this stretch, and a completion reported twice would raise the counters.
    w.frames(60);
    EXPECT_NEAR(o->transform.localPosition().x, c.endValue ? 8.f : 4.f, 1e-3f);
    EXPECT_EQ(done + delayedDone, c.endValue ? 2 : 0);
    EXPECT_FALSE(w.tweens.isTweening(o));
  }
}

TEST(Tween, KillAllStopsKeyedAndUnkeyed) {
  TweenWorld w;
  auto o = w.object();
  float v = 0.f;
  w.tweens.moveLocal(o, {1.f, 0.f, 0.f}, 1.f);
  w.tweens.value(TweenTarget::none(), [&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
  // Passing true lands the tweens on their end values right away. No frame has run in this test,
  // so the values checked below can only come from this call.
  EXPECT_EQ(w.tweens.killAll(true), 2);
  EXPECT_EQ(v, 1.f);
  EXPECT_EQ(o->transform.localPosition().x, 1.f);
  EXPECT_EQ(w.tweens.activeCount(), 0u);
}

TEST(Tween, DestroyedTargetEndsSilently) {
  TweenWorld w;
  auto o = w.object();
  GameObject& tinted = w.scene.CreateObject("tinted");
  Tint& tint = tinted.AddComponent<Tint>();
  // The getter reads through this plain pointer, which does not keep the component alive. Keying
  // the tween by the component's ref is what ends it with the component, before the pointer could
  // be used on a dead object.
  Tint* raw = &tint;
  int done = 0;
  float seen = 0.f;
  auto h = w.tweens.moveLocal(o, {1.f, 0.f, 0.f}, 1.f).onComplete([&] { ++done; });
  // Keyed by the component: destroying the component ends it even though the setter still works.
  auto hv = w.tweens.value(tint.ref<Tint>(), [raw] { return raw->color.a; }, [&seen](float a) { seen = a; }, 0.f, 1.f)
                .onComplete([&] { ++done; });
  w.frames(10);
  const float seenBefore = seen;
  // The two targets die in different ways: here the whole object goes, and below just the
  // component while its object stays in the scene.
  w.scene.Destroy(*o);
  w.scene.Destroy(tint);
  w.frames(60);
  EXPECT_FALSE(h.running());
  EXPECT_FALSE(hv.running());
  EXPECT_EQ(done, 0);
  // The first update after the Destroy calls runs before that frame's endFrame. Equality with the
  // earlier value means the setter was not called even then.
  EXPECT_EQ(seen, seenBefore);
  EXPECT_EQ(w.tweens.activeCount(), 0u);
  // Starting on a dead target gives a handle that is not running.
  EXPECT_FALSE(w.tweens.scale(o, glm::vec3(2.f), 1.f).running());
  // A dead target has nothing left to stop, so the count is 0, and asking for completion runs no
  // callback.
  EXPECT_EQ(w.tweens.kill(o, true), 0);
}

TEST(Tween, ColourFadeThroughGetterAndSetter) {
  TweenWorld w;
  GameObject& img = w.scene.CreateObject("image");
  Tint& tint = img.AddComponent<Tint>();
  Tint* raw = &tint;
  auto h = w.tweens.value(tint.ref<Tint>(), [raw] { return raw->color; }, [raw](const Color& c) { raw->color = c; },
                          Color(1.f, 0.f, 0.f, 0.f), 0.5f)
               .ease(Ease::Linear);
  w.frames(15);
  EXPECT_NEAR(tint.color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(tint.color.a, 0.5f, 1e-4f);
  // Red goes from 1 to 1, so it must stay exact in mid-fade while the other channels pass through
  // 0.5.
  EXPECT_EQ(tint.color.r, 1.f);
  w.frames(15);
  EXPECT_EQ(tint.color, Color(1.f, 0.f, 0.f, 0.f));
  EXPECT_FALSE(h.running());
}

TEST(Tween, VectorValuesOfTwoAndThreeComponents) {
  TweenWorld w;
  glm::vec2 size(100.f, 50.f);
  glm::vec3 tint(0.f);
  w.tweens.value(TweenTarget::none(), [&] { return size; }, [&](const glm::vec2& v) { size = v; }, glm::vec2(0.f, 200.f), 0.5f)
      .ease(Ease::Linear);
  w.tweens.value(TweenTarget::none(), [&] { return tint; }, [&](const glm::vec3& v) { tint = v; }, glm::vec3(1.f, 2.f, 3.f), 1.f)
      .ease(Ease::Linear);
  // At 0.25 s the size is half way and the tint a quarter. The size goes from (100, 50) towards
  // (0, 200), so one component falls to 50 while the other rises to 125 in the same tween.
  w.frames(15);
  EXPECT_NEAR(size.x, 50.f, 1e-3f);
  EXPECT_NEAR(size.y, 125.f, 1e-3f);
  expectVec(tint, {0.25f, 0.5f, 0.75f});
  w.frames(45);
  EXPECT_EQ(size, glm::vec2(0.f, 200.f));
  EXPECT_EQ(tint, glm::vec3(1.f, 2.f, 3.f));
}

TEST(Tween, RotateLocalAndWorld) {
  TweenWorld w;
  auto parent = w.object({}, "parent");
  parent->transform.setLocalRotation(QuatFromEuler({0.f, 90.f, 0.f}));
  auto child = w.object({}, "child");
  child->transform.SetParent(&parent->transform, false);
  auto solo = w.object({}, "solo");
  w.tweens.rotate(child, glm::vec3(0.f, 180.f, 0.f), 0.5f);  // world: 90 degrees more than the parent
  w.tweens.rotateLocal(solo, glm::vec3(0.f, 0.f, 45.f), 0.5f).ease(Ease::Linear);
  w.frames(15);
  EXPECT_NEAR(solo->transform.localEulerAngles().z, 22.5f, 1e-2f);
  w.frames(15);
  const glm::quat want = QuatFromEuler({0.f, 180.f, 0.f});
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
  // Its absolute value is what shows a match.
  EXPECT_NEAR(std::abs(glm::dot(child->transform.rotation(), want)), 1.f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(child->transform.localRotation(), QuatFromEuler({0.f, 90.f, 0.f}))), 1.f, 1e-5f);
  EXPECT_NEAR(solo->transform.localEulerAngles().z, 45.f, 1e-3f);
}

TEST(Tween, CallbackStartsANewTweenOnTheSameTarget) {
  TweenWorld w;
  auto o = w.object();
  std::vector<std::string> log;
  TweenSystem& ts = w.tweens;
  // The callbacks capture this Ref by value, so they carry their own handle to the target and can
  // start a tween on it when they run.
  Ref<GameObject> target = o;
  ts.moveLocal(o, {1.f, 0.f, 0.f}, 0.25f).ease(Ease::Linear).onComplete([&log, &ts, target, &o] {
    log.push_back("first");
    ts.moveLocal(target, {1.f, 5.f, 0.f}, 0.25f).ease(Ease::Linear).onComplete([&log] { log.push_back("second"); });
    // Started from a callback: it joins this update at its start value.
    EXPECT_EQ(o->transform.localPosition(), glm::vec3(1.f, 0.f, 0.f));
  });
  w.frames(15);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_EQ(o->transform.localPosition(), glm::vec3(1.f, 0.f, 0.f));
  w.frames(8);
  // The second tween began at y = 0 on frame 15 and has now had 8 of its 15 frames: 5 * 8/15 is
  // about 2.667. Had it also advanced in the update that started it, it would be one frame further
  // on.
  EXPECT_NEAR(o->transform.localPosition().y, 5.f * 8.f / 15.f, 1e-3f);
  w.frames(7);
  EXPECT_EQ(o->transform.localPosition(), glm::vec3(1.f, 5.f, 0.f));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  // Completing a target runs callbacks that may tween it again: the new tween survives the call.
  ts.scale(o, glm::vec3(2.f), 1.f).onComplete([&ts, target] { ts.scale(target, glm::vec3(4.f), 0.5f); });
  // Only the tween that existed at the call is counted. The one started by its callback is neither
  // counted nor completed, which is why the scale is 2 here and not yet 4.
  EXPECT_EQ(ts.complete(o), 1);
  EXPECT_EQ(o->transform.localScale(), glm::vec3(2.f));
  EXPECT_TRUE(ts.isTweening(o));
  w.frames(30);
  EXPECT_EQ(o->transform.localScale(), glm::vec3(4.f));
}

TEST(Tween, CallbacksMayStartAndKillManyTweensDuringTheUpdate) {
  TweenWorld w;
  // Sized once and never resized, because the getters and setters below hold references to its
  // elements.
  std::vector<float> values(3000, 0.f);
  TweenSystem& ts = w.tweens;
  float later = 0.f;
  int laterDone = 0;
  // Lasts a single frame, so its completion callback fires in the middle of the very first update.
  auto first = ts.value(TweenTarget::none(), [] { return 0.f; }, [](float) {}, 1.f, kFrame);
  // Started after the first, so it comes later in the same update; the callback kills it.
  auto victim = ts.value(TweenTarget::none(), [&] { return later; }, [&](float x) { later = x; }, 1.f, 1.f)
                    .onComplete([&] { ++laterDone; });
  // Attached after the start because the callback needs the victim's handle, which did not exist
  // when the first tween was created. The handle is captured by value and the copy still controls
  // the same tween.
  first.onComplete([&ts, &values, victim] {
    victim.kill();
    // Enough to grow the pool several blocks while the update walks it.
    for (float& v : values) ts.value(TweenTarget::none(), [&v] { return v; }, [&v](float x) { v = x; }, 2.f, 0.5f);
  });
  w.frame();
  EXPECT_FALSE(victim.running());
  EXPECT_EQ(later, 0.f);  // killed before its turn in this update
  // The first tween has finished and the victim is killed, so just the 3000 started by the
  // callback remain.
  EXPECT_EQ(ts.activeCount(), values.size());
  w.frames(30);
  // Stops at the first wrong value, so a broken run does not report up to 3000 failures.
  for (float v : values) ASSERT_EQ(v, 2.f);
  EXPECT_EQ(laterDone, 0);
  EXPECT_EQ(ts.activeCount(), 0u);
}

TEST(Tween, TweensUpdateInStartOrderAcrossReusedSlots) {
  TweenWorld w;
  float v = 0.f;
  auto get = [&] { return v; };
  auto set = [&](float x) { v = x; };
  auto a = w.tweens.value(TweenTarget::none(), get, set, 1.f, 10.f);
  w.tweens.value(TweenTarget::none(), get, set, 2.f, 10.f).ease(Ease::Linear);
  a.kill();
  w.frame();  // a's slot is free again
  // Reuses a's slot but started last, so it writes last.
  auto c = w.tweens.value(TweenTarget::none(), get, set, -50.f, 10.f).ease(Ease::Linear);
  w.frame();
  // The linear tween towards 2 only ever writes small positive values here, while c moves by about
  // 50/600 = 0.083 downwards per frame. A negative v therefore shows that c wrote last, although
  // it sits in the older slot.
  EXPECT_LT(v, -0.01f);
  // The stale handle of a does not reach c, which now lives in the same slot.
  a.kill();
  a.complete();
  EXPECT_TRUE(c.running());
}

TEST(Tween, ZeroDuration) {
  TweenWorld w;
  float v = 0.f, chained = 0.f;
  int done = 0;
  TweenSystem& ts = w.tweens;
  auto h = ts.value(TweenTarget::none(), [&] { return v; }, [&](float x) { v = x; }, 3.f, 0.f).onComplete([&] {
    ++done;
    // Zero-length from a callback: done within the same update.
    ts.value(TweenTarget::none(), [&] { return chained; }, [&](float x) { chained = x; }, 9.f, 0.f).onComplete([&] { ++done; });
  });
  EXPECT_EQ(v, 0.f);  // nothing happens before the tween phase
  w.frame();
  EXPECT_EQ(v, 3.f);
  EXPECT_EQ(chained, 9.f);
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(h.running());
  // With a delay it waits for it, then lands.
  auto o = w.object();
  ts.moveLocal(o, {2.f, 2.f, 2.f}, 0.f).delay(0.1f);
  // The 0.1 s delay takes 6 frames, so after 5 the object has not moved. The next frame ends the
  // delay and lands the move at once.
  w.frames(5);
  EXPECT_EQ(o->transform.localPosition(), glm::vec3(0.f));
  w.frame();
  EXPECT_EQ(o->transform.localPosition(), glm::vec3(2.f));
  // A speed-based move with nowhere to go ends at once as well.
  EXPECT_TRUE(ts.moveLocalAtSpeed(o, {2.f, 2.f, 2.f}, 5.f).running());
  // The distance is 0, so the duration comes out as 0 as well. The tween still counts as running
  // until an update has seen it, and this frame removes it.
  w.frame();
  EXPECT_EQ(ts.activeCount(), 0u);
}

TEST(Tween, LoopsRestartYoyoAndForever) {
  TweenWorld w;
  float r = 0.f, y = 0.f, f = 0.f;
  int done = 0;
  auto hr = w.tweens.value(TweenTarget::none(), [&] { return r; }, [&](float x) { r = x; }, 1.f, 0.5f)
                .ease(Ease::Linear)
                .loops(3, LoopMode::Restart)
                .onComplete([&] { ++done; });
  w.tweens.value(TweenTarget::none(), [&] { return y; }, [&](float x) { y = x; }, 1.f, 0.5f)
      .ease(Ease::Linear)
      .loops(2, LoopMode::Yoyo)
      .onComplete([&] { ++done; });
  auto hf = w.tweens.value(TweenTarget::none(), [&] { return f; }, [&](float x) { f = x; }, 1.f, 0.5f)
                .ease(Ease::Linear)
                .loops(-1, LoopMode::Yoyo);
  w.frames(45);  // 0.75 s: second cycle, half way
  // The restarting tween is going up from 0 again while the yoyo is on its way back from 1, so
  // both read 0.5 at this moment.
  EXPECT_NEAR(r, 0.5f, 1e-3f);
  EXPECT_NEAR(y, 0.5f, 1e-3f);
  w.frames(15);
  EXPECT_EQ(y, 0.f);  // a yoyo of two ends where it began
  EXPECT_TRUE(hr.running());
  // Brings the total to 90 frames, or 1.5 s, which is the three cycles of 0.5 s.
  w.frames(30);
  EXPECT_EQ(r, 1.f);
  EXPECT_FALSE(hr.running());
  EXPECT_EQ(done, 2);
  w.frames(600);
  EXPECT_TRUE(hf.running());
  // An endless tween has no last cycle to land on. Completing it writes the end value 1, not the
  // start value to which a yoyo returns.
  hf.complete();
  EXPECT_EQ(f, 1.f);
}

// The in-place float path must behave as a float through a getter and a setter does, frame
// for frame, whatever the options and whatever happens to the tween on the way.
TEST(Tween, FieldTweensMatchGetterSetterTweens) {
  enum class Event { None, Kill, Complete, Destroy, KillTarget };
  struct Case {
    const char* name;
    float duration;
    Ease ease;
    float delay;
    int loops;
    LoopMode mode;
    bool unscaled;
    Event event;  // at frame 40
  };
  // Durations are in scaled time, and the loop below covers 150 frames at half speed, or 1.25 s.
  // The longest case that ends by itself takes 1.2 s, or 144 frames. The last case has a delay of
  // 60 frames, so its event at frame 40 hits tweens that are still waiting.
  const Case cases[] = {
      {"default ease", 0.5f, kDefaultEase, 0.f, 1, LoopMode::Restart, false, Event::None},
      {"linear after a delay", 1.f, Ease::Linear, 0.2f, 1, LoopMode::Restart, false, Event::None},
      {"three restarts", 0.3f, Ease::InOutSine, 0.f, 3, LoopMode::Restart, false, Event::None},
      {"yoyo forever, unscaled", 0.25f, Ease::Linear, 0.f, -1, LoopMode::Yoyo, true, Event::None},
      {"yoyo of two after a delay", 0.4f, Ease::OutBack, 0.1f, 2, LoopMode::Yoyo, false, Event::None},
      {"zero length", 0.f, kDefaultEase, 0.f, 1, LoopMode::Restart, false, Event::None},
      {"killed", 2.f, Ease::Linear, 0.f, 1, LoopMode::Restart, false, Event::Kill},
      {"completed early", 2.f, Ease::InQuad, 0.f, -1, LoopMode::Yoyo, false, Event::Complete},
      {"target destroyed", 2.f, Ease::Linear, 0.f, 1, LoopMode::Restart, false, Event::Destroy},
      {"target's tweens completed", 2.f, Ease::Linear, 0.5f, 1, LoopMode::Restart, false, Event::KillTarget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenWorld w;
    // Half speed makes scaled and unscaled tweens differ, so a field tween that ignored the
    // unscaled option would drift away from its twin.
    w.time.timeScale = 0.5f;
    auto key = w.object();
    float byValue = 2.f, byField = 2.f;
    int doneValue = 0, doneField = 0;
    // Applies the same options in the same order to both kinds of tween, so a difference can only
    // come from how the value is reached.
    auto options = [&](TweenHandle h, int& done) {
      h = h.ease(c.ease).delay(c.delay).loops(c.loops, c.mode).unscaled(c.unscaled);
      return h.onComplete([&done] { ++done; });
    };
    TweenHandle hv = options(
        w.tweens.value(key, [&] { return byValue; }, [&](float x) { byValue = x; }, -3.f, c.duration), doneValue);
    TweenHandle hf = options(w.tweens.field(key, &byField, -3.f, c.duration), doneField);
    for (int f = 0; f < 150; ++f) {
      if (f == 40) {
        switch (c.event) {
          case Event::Kill: hv.kill(), hf.kill(); break;
          case Event::Complete: hv.complete(), hf.complete(); break;
          case Event::Destroy: w.scene.Destroy(*key); break;
          // Both tweens share the key, so the count of 2 shows that field tweens are found by
          // target just as value tweens are.
          case Event::KillTarget: EXPECT_EQ(w.tweens.complete(key), 2); break;
          case Event::None: break;
        }
      }
      w.frame();
      // The comparison is made on every frame and stops at the first mismatch, so the message
      // names the frame where the two paths part.
      ASSERT_FLOAT_EQ(byField, byValue) << "frame " << f;
      ASSERT_EQ(hf.running(), hv.running()) << "frame " << f;
      ASSERT_EQ(doneField, doneValue) << "frame " << f;
    }
    EXPECT_EQ(w.tweens.isTweening(key), hv.running());
  }
}

TEST(Tween, FieldTweensRestartFromTheirCallbacksAndRunBeforeTheOthers) {
  TweenWorld w;
  float v = 0.f;
  int restarts = 0;
  // The function refers to itself by reference, so it has to outlive the tweens whose callbacks
  // call it. Each call starts the next tween towards the opposite end: up to 1 when v is low, down
  // to 0 when it is high.
  std::function<void()> again = [&] {
    ++restarts;
    w.tweens.field(TweenTarget::none(), &v, v > 0.5f ? 0.f : 1.f, 0.1f).ease(Ease::Linear).onComplete([&] { again(); });
  };
  w.tweens.field(TweenTarget::none(), &v, 1.f, 0.1f).ease(Ease::Linear).onComplete([&] { again(); });
  w.frames(60);
  // Each tween takes about 6 frames, so 60 frames give about 10 restarts. Asking for 9 leaves room
  // for rounding on the last one.
  EXPECT_GE(restarts, 9);
  EXPECT_EQ(w.tweens.activeCount(), 1u);
  // A value tween started first on the same float still writes after the field tween.
  float shared = 0.f;
  w.tweens.value(TweenTarget::none(), [&] { return shared; }, [&](float x) { shared = x; }, 10.f, 1.f);
  w.tweens.field(TweenTarget::none(), &shared, -10.f, 1.f);
  w.frame();
  // The two tweens pull towards 10 and -10, so the sign tells which one wrote last: a positive
  // value means the value tween, although it was started first.
  EXPECT_GT(shared, 0.f);
  // The two tweens on the shared float and the one that keeps restarting from its callback.
  EXPECT_EQ(w.tweens.killAll(), 3);
  // An unkeyed field tween needs somewhere to write.
  EXPECT_FALSE(w.tweens.field(TweenTarget::none(), nullptr, 1.f, 1.f).running());
}
