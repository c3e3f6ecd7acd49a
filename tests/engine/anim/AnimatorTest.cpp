#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "engine/scene/GameObject.h"

using namespace eng;
using namespace eng::test;

namespace {

// Receives clip events and logs them; some handlers interfere with the animator that calls them.
struct Receiver : Behaviour<Receiver> {
  static constexpr const char* TypeName = "Receiver";
  std::vector<std::string>* log = nullptr;
  Ref<GameObject> victim;

  void say(const std::string& s) { log->push_back(s); }
  void A() { say("A"); }
  void B() { say("B"); }
  void C() { say("C"); }
  void Num(int i) { say("Num" + std::to_string(i)); }
  void Text(const std::string& s) { say("Text:" + s); }
  void Stop() {
    say("Stop");
    GetComponent<Animator>()->setEnabled(false);
  }
  void Kill() {
    say("Kill");
    scene().Destroy(gameObject());
  }
  void KillVictim() {
    say("KillVictim");
    if (victim) scene().Destroy(*victim);
  }
  void Switch() {
    say("Switch");
    GetComponent<Animator>()->Play("Other");
  }
  void methods(Methods& m) override {
    m("A", &Receiver::A);
    m("B", &Receiver::B);
    m("C", &Receiver::C);
    m("Num", &Receiver::Num);
    m("Text", &Receiver::Text);
    m("Stop", &Receiver::Stop);
    m("Kill", &Receiver::Kill);
    m("KillVictim", &Receiver::KillVictim);
    m("Switch", &Receiver::Switch);
  }
};

// A second listener on the same object: events reach every component that lists the method.
struct Echo : Behaviour<Echo> {
  static constexpr const char* TypeName = "Echo";
  std::vector<std::string>* log = nullptr;
  void A() { log->push_back("echo:A"); }
  void methods(Methods& m) override { m("A", &Echo::A); }
};

void expectVec(const glm::vec3& got, const glm::vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// An object with an animator that plays one clip in state "Main", plus a receiver.
struct Rig {
  GameObject* obj;
  Animator* anim;
  Receiver* recv;
};

Rig makeRig(AnimWorld& w, AnimationClip& clip, std::vector<std::string>& log, const std::string& name = "Obj") {
  GameObject& o = w.scene.CreateObject(name);
  auto& a = o.AddComponent<Animator>();
  a.states = {state("Main", &clip), state("Other", nullptr)};
  auto& r = o.AddComponent<Receiver>();
  r.log = &log;
  return {&o, &a, &r};
}

}  // namespace

TEST(Animator, InterpolatesTracksOnTheObjectAndNamedChildren) {
  AnimWorld w;
  auto& clip = w.clip("Clip", 1);
  clip.tracks = {
      track("", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(1, {4, 0, -8})}),
      track("Body", TrackProperty::LocalRotation, {key(0, {0, 0, 0}), key(1, {0, 90, 0})}),
      track("Body/Lid", TrackProperty::LocalScale, {key(0.5f, {1, 1, 1}), key(1, {3, 3, 3})}),
      track("Missing", TrackProperty::LocalPosition, {key(0, {9, 9, 9})}),
  };
  std::vector<std::string> log;
  Rig a = makeRig(w, clip, log, "A");
  GameObject& body = w.scene.CreateObject("Body", &a.obj->transform);
  GameObject& lid = w.scene.CreateObject("Lid", &body.transform);
  // A second animator shares the clip at twice the speed.
  Rig b = makeRig(w, clip, log, "B");
  b.anim->states[0].speed = 2;

  w.frame();  // t = 0.25
  expectVec(a.obj->transform.localPosition(), {1, 0, -2});
  expectVec(body.transform.localEulerAngles(), {0, 22.5f, 0});
  expectVec(lid.transform.localScale(), {1, 1, 1});  // held at the first key until 0.5
  expectVec(b.obj->transform.localPosition(), {2, 0, -4});
  w.frame();  // t = 0.5
  expectVec(lid.transform.localScale(), {1, 1, 1});
  w.frame();  // t = 0.75
  expectVec(a.obj->transform.localPosition(), {3, 0, -6});
  expectVec(body.transform.localEulerAngles(), {0, 67.5f, 0});
  expectVec(lid.transform.localScale(), {2, 2, 2});
  EXPECT_FLOAT_EQ(a.anim->normalizedTime(), 0.75f);
}

// Track targets are found once, and found again when the children they were found through change:
// a child that comes, goes, is replaced, reordered or moves under another object is driven as a
// lookup each frame would drive it.
TEST(Animator, TrackTargetsFollowChildrenThatComeGoOrMove) {
  AnimWorld w;
  auto& clip = w.clip("Clip", 4, true);
  clip.tracks = {track("Arm/Hand", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(4, {4, 0, 0})})};
  std::vector<std::string> log;
  Rig a = makeRig(w, clip, log);
  w.frame();  // no such child yet
  GameObject& arm = w.scene.CreateObject("Arm", &a.obj->transform);
  GameObject* hand = &w.scene.CreateObject("Hand", &arm.transform);
  w.frame();  // t = 0.5
  expectVec(hand->transform.localPosition(), {0.5f, 0, 0});
  w.scene.Destroy(*hand);
  w.frame();
  hand = &w.scene.CreateObject("Hand", &arm.transform);
  w.frame();  // t = 1
  expectVec(hand->transform.localPosition(), {1, 0, 0});
  // Moved away, it is no longer the clip's; another object's child of that name is not either.
  GameObject& elsewhere = w.scene.CreateObject("Elsewhere");
  hand->transform.SetParent(&elsewhere.transform, false);
  GameObject& next = w.scene.CreateObject("Hand", &arm.transform);
  w.frame();  // t = 1.25
  expectVec(hand->transform.localPosition(), {1, 0, 0});
  expectVec(next.transform.localPosition(), {1.25f, 0, 0});
  // A namesake put first among the children is the one found; objects coming and going
  // elsewhere change nothing.
  GameObject& first = w.scene.CreateObject("Hand", &arm.transform);
  first.transform.SetSiblingIndex(0);
  w.scene.Destroy(elsewhere);
  w.frame();  // t = 1.5
  expectVec(first.transform.localPosition(), {1.5f, 0, 0});
  expectVec(next.transform.localPosition(), {1.25f, 0, 0});
  // An arm replaced under the rig: once the old one is gone (at the frame's end), its hand is
  // found through the new one.
  w.scene.Destroy(arm);
  GameObject& arm2 = w.scene.CreateObject("Arm", &a.obj->transform);
  GameObject& hand2 = w.scene.CreateObject("Hand", &arm2.transform);
  w.frame();  // t = 1.75
  w.frame();  // t = 2
  expectVec(hand2.transform.localPosition(), {2, 0, 0});
}

TEST(Animator, ActiveTrackIsAStep) {
  AnimWorld w;
  auto& clip = w.clip("Blink", 1);
  clip.tracks = {track("Light", TrackProperty::Active, {onOff(0, true), onOff(0.5f, false), onOff(0.75f, true)})};
  std::vector<std::string> log;
  Rig r = makeRig(w, clip, log);
  GameObject& light = w.scene.CreateObject("Light", &r.obj->transform);
  const bool want[] = {true, false, true, true};  // t = 0.25, 0.5 (the key itself), 0.75, 1
  for (bool on : want) {
    w.frame();
    EXPECT_EQ(light.activeSelf(), on) << "t=" << w.time.time;
  }
}

// A track that switches the animator's own object off ends its frame: that frame's events do not fire.
TEST(Animator, ActiveTrackSwitchingItsOwnObjectOffStopsTheFramesEvents) {
  AnimWorld w;
  auto& clip = w.clip("Vanish", 1);
  clip.tracks = {track("", TrackProperty::Active, {onOff(0, true), onOff(0.5f, false)})};
  clip.events = {event(0.25f, "A"), event(0.5f, "B")};
  std::vector<std::string> log;
  GameObject& o = w.scene.CreateObject("Ghost");
  o.AddComponent<Receiver>().log = &log;  // ahead of the animator: an event would reach it first
  o.AddComponent<Animator>().states = {state("Main", &clip)};
  w.frames(3);
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

TEST(Animator, EventsFireOnceInTimeOrderAlsoAcrossAJump) {
  AnimWorld w;
  auto& clip = w.clip("Clip", 1);
  // Listed out of order; the two at 0.5 keep their list order.
  clip.events = {event(0.75f, "C"), event(0, "A"), event(0.5f, "B"), event(0.5f, "Num"), event(1, "Text")};
  clip.events[3].arg.i = 7;
  clip.events[4].arg.s = "end";
  std::vector<std::string> log;
  Rig r = makeRig(w, clip, log);
  auto& echo = r.obj->AddComponent<Echo>();
  echo.log = &log;

  w.frame();  // [0, 0.25]: the start event fires on entry
  EXPECT_EQ(log, (std::vector<std::string>{"A", "echo:A"}));
  w.frame();  // (0.25, 0.5]
  EXPECT_EQ(log, (std::vector<std::string>{"A", "echo:A", "B", "Num7"}));
  log.clear();
  w.frame(2.0);  // one long frame past the end
  EXPECT_EQ(log, (std::vector<std::string>{"C", "Text:end"}));
  log.clear();
  w.frames(8);
  EXPECT_TRUE(log.empty());
}

TEST(Animator, LoopingClipWrapsAndFiresEveryCycle) {
  AnimWorld w;
  auto& clip = w.clip("Loop", 1, true);
  clip.tracks = {track("", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(1, {4, 0, 0})})};
  clip.events = {event(0, "A"), event(0.5f, "B")};
  std::vector<std::string> log;
  Rig r = makeRig(w, clip, log);

  w.frames(5);  // t = 1.25
  EXPECT_NEAR(r.obj->transform.localPosition().x, 1.f, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A"}));
  log.clear();
  w.frame(2.0);  // (1.25, 3.25]: two whole cycles in one frame
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "B", "A"}));
  EXPECT_NEAR(r.obj->transform.localPosition().x, 1.f, 1e-4f);
  EXPECT_FLOAT_EQ(r.anim->normalizedTime(), 3.25f);
}

TEST(Animator, FinishedClipHoldsItsLastPose) {
  AnimWorld w;
  auto& clip = w.clip("Once", 1);
  clip.tracks = {track("", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(1, {0, 2, 0})})};
  std::vector<std::string> log;
  Rig r = makeRig(w, clip, log);
  w.frames(8);
  expectVec(r.obj->transform.localPosition(), {0, 2, 0});
  // While enabled the animator owns the animated properties.
  r.obj->transform.setLocalPosition({5, 5, 5});
  w.frame();
  expectVec(r.obj->transform.localPosition(), {0, 2, 0});
  EXPECT_GT(r.anim->normalizedTime(), 1.f);
}

TEST(Animator, TriggerIsConsumedOnceAndWaitsUntilATransitionTakesIt) {
  AnimWorld w;
  auto& idle = w.clip("IdleClip", 1, true);
  auto& jump = w.clip("JumpClip", 0.5f);
  jump.events = {event(0.25f, "A")};
  std::vector<std::string> log;
  GameObject& o = w.scene.CreateObject("Fish");
  auto& a = o.AddComponent<Animator>();
  a.states = {state("Swim", &idle), state("Leap", &jump)};
  a.triggers = {"Jump"};
  a.transitions = {onTrigger({"Swim"}, "Leap", "Jump"), afterEnd("Leap", "Swim")};
  o.AddComponent<Receiver>().log = &log;

  EXPECT_FALSE(a.SetTrigger("NoSuchTrigger"));
  w.frame();
  EXPECT_TRUE(a.IsInState("Swim"));
  EXPECT_TRUE(a.SetTrigger("Jump"));
  w.frame();
  EXPECT_TRUE(a.IsInState("Leap"));
  EXPECT_FALSE(a.IsTriggerSet("Jump"));
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));

  // Set during the leap: no transition out of "Leap" takes it, so it waits.
  a.SetTrigger("Jump");
  w.frame();  // the leap ends at 0.5
  EXPECT_TRUE(a.IsInState("Leap"));
  EXPECT_TRUE(a.IsTriggerSet("Jump"));
  w.frame();  // exit time: back to swimming
  EXPECT_TRUE(a.IsInState("Swim"));
  w.frame();  // the waiting trigger leaps once more
  EXPECT_TRUE(a.IsInState("Leap"));
  EXPECT_FALSE(a.IsTriggerSet("Jump"));
  w.frames(6);
  EXPECT_TRUE(a.IsInState("Swim"));
  EXPECT_EQ(log, (std::vector<std::string>{"A", "A"}));

  // A reset trigger is never taken.
  a.SetTrigger("Jump");
  a.ResetTrigger("Jump");
  w.frames(2);
  EXPECT_TRUE(a.IsInState("Swim"));
}

// Two triggers set at once: taking one leaves the other set, for the next state's way out.
TEST(Animator, ATriggerLeftSetAfterAnotherIsTakenIsTakenNext) {
  AnimWorld w;
  auto& clip = w.clip("Clip", 1, true);
  GameObject& o = w.scene.CreateObject("Door");
  auto& a = o.AddComponent<Animator>();
  a.states = {state("Shut", &clip), state("Ajar", &clip), state("Open", &clip)};
  a.triggers = {"push", "pull"};
  a.transitions = {onTrigger({"Shut"}, "Ajar", "push"), onTrigger({"Ajar"}, "Open", "pull")};
  w.frame();
  a.SetTrigger("pull");
  a.SetTrigger("push");
  w.frame();
  EXPECT_TRUE(a.IsInState("Ajar"));
  EXPECT_TRUE(a.IsTriggerSet("pull"));
  w.frame();
  EXPECT_TRUE(a.IsInState("Open"));
  EXPECT_FALSE(a.IsTriggerSet("pull"));
}

// A clip destroyed while it plays drives nothing from then on; other objects' destruction does not
// stop it.
TEST(Animator, ADestroyedClipDrivesNothing) {
  AnimWorld w;
  auto& clip = w.clip("Slide", 4);
  clip.tracks = {track("", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(4, {4, 0, 0})})};
  GameObject& o = w.scene.CreateObject("Box");
  auto& a = o.AddComponent<Animator>();
  a.states = {state("Slide", &clip)};
  w.frames(4);
  EXPECT_EQ(o.transform.localPosition().x, 1.f);
  w.scene.Destroy(w.scene.CreateObject("Other"));
  w.frame();
  EXPECT_EQ(o.transform.localPosition().x, 1.25f);
  w.scene.Destroy(clip);
  w.frames(2);
  EXPECT_EQ(o.transform.localPosition().x, 1.25f);
}

TEST(Animator, AnyStateTransitionAndFloatCondition) {
  AnimWorld w;
  GameObject& o = w.scene.CreateObject("Hand");
  auto& a = o.AddComponent<Animator>();
  a.states = {state("Show", nullptr), state("Fast", nullptr), state("Gone", nullptr)};
  a.floats = {{"Speed", 0}};
  a.triggers = {"removeHand"};
  AnimTransition fast;
  fast.from = {"Show"};
  fast.to = "Fast";
  fast.floatParam = "Speed";
  fast.compare = FloatCompare::Greater;
  fast.threshold = 0.5f;
  AnimTransition slow = fast;
  slow.from = {"Fast"};
  slow.to = "Show";
  slow.compare = FloatCompare::Less;
  a.transitions = {onTrigger({}, "Gone", "removeHand"), fast, slow};

  w.frame();
  EXPECT_TRUE(a.IsInState("Show"));
  a.SetFloat("Speed", 0.5f);  // not greater
  w.frame();
  EXPECT_TRUE(a.IsInState("Show"));
  a.SetFloat("Speed", 0.8f);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.8f);
  w.frame();
  EXPECT_TRUE(a.IsInState("Fast"));
  a.SetFloat("Speed", 0.2f);
  w.frame();
  EXPECT_TRUE(a.IsInState("Show"));
  a.SetTrigger("removeHand");  // from any state
  w.frame();
  EXPECT_TRUE(a.IsInState("Gone"));
  w.frames(3);
  EXPECT_TRUE(a.IsInState("Gone"));  // an any-state transition does not re-enter its own target
}

TEST(Animator, PlayRestartsFromTheStartAndCycleOffsetShiftsIt) {
  AnimWorld w;
  auto& clip = w.clip("Move", 1, true);
  clip.tracks = {track("", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(1, {4, 0, 0})})};
  clip.events = {event(0, "A")};
  std::vector<std::string> log;
  Rig r = makeRig(w, clip, log);
  w.frames(2);
  EXPECT_NEAR(r.obj->transform.localPosition().x, 2.f, 1e-4f);
  EXPECT_FALSE(r.anim->Play("NoSuchState"));
  EXPECT_TRUE(r.anim->IsInState("Main"));
  log.clear();
  EXPECT_TRUE(r.anim->Play("Main"));
  EXPECT_FLOAT_EQ(r.anim->normalizedTime(), 0.f);
  w.frame();
  EXPECT_NEAR(r.obj->transform.localPosition().x, 1.f, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));  // the start event again

  // A state with a cycle offset starts at the phase its float parameter gives.
  Rig p = makeRig(w, clip, log, "Passenger");
  p.anim->floats = {{"Cycle", 0}};
  p.anim->states[0].cycleOffset = "Cycle";
  p.anim->SetFloat("Cycle", 0.5f);
  w.frame();
  EXPECT_NEAR(p.obj->transform.localPosition().x, 3.f, 1e-4f);  // 0.5 + 0.25
}

TEST(Animator, DisabledAnimatorDrivesNothingAndFiresNothing) {
  AnimWorld w;
  auto& clip = w.clip("Cam", 1);
  clip.tracks = {track("Camera", TrackProperty::LocalPosition, {key(0, {0, 0, 0}), key(1, {0, 0, -10})})};
  clip.events = {event(0, "A"), event(0.5f, "B")};
  std::vector<std::string> log;
  Rig r = makeRig(w, clip, log);
  GameObject& cam = w.scene.CreateObject("Camera", &r.obj->transform);
  r.anim->setEnabled(false);
  w.frames(4);
  expectVec(cam.transform.localPosition(), {0, 0, 0});
  EXPECT_TRUE(log.empty());

  r.anim->setEnabled(true);
  r.anim->Play("Main");
  w.frame();
  expectVec(cam.transform.localPosition(), {0, 0, -2.5f});
  r.anim->setEnabled(false);  // stops where it is and lets go of the camera
  cam.transform.setLocalPosition({1, 1, 1});
  w.frames(4);
  expectVec(cam.transform.localPosition(), {1, 1, 1});
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
  EXPECT_FLOAT_EQ(r.anim->normalizedTime(), 0.25f);

  // A switched-off object's animator does not play either.
  r.anim->setEnabled(true);
  r.obj->SetActive(false);
  w.frames(2);
  EXPECT_FLOAT_EQ(r.anim->normalizedTime(), 0.25f);
}

TEST(Animator, EventHandlersThatStopDestroyOrSwitchEndTheFramesEvents) {
  struct Case {
    const char* handler;
    std::vector<std::string> want;
  };
  // At the same time as the handler: A after it in the list; B later in the same frame.
  const Case cases[] = {
      {"Stop", {"Stop"}},
      {"Kill", {"Kill"}},
      {"Switch", {"Switch"}},
  };
  for (const Case& c : cases) {
    AnimWorld w;
    auto& clip = w.clip("Clip", 1);
    clip.events = {event(0.25f, c.handler), event(0.25f, "A"), event(0.5f, "B")};
    std::vector<std::string> log;
    Rig r = makeRig(w, clip, log);
    Ref<Animator> anim = r.anim->ref<Animator>();
    w.frame(0.5);
    EXPECT_EQ(log, c.want) << c.handler;
    w.frames(4);
    EXPECT_EQ(log, c.want) << c.handler;
    if (std::string(c.handler) == "Kill") {
      EXPECT_FALSE(anim);
    }
    if (std::string(c.handler) == "Switch") {
      EXPECT_TRUE(r.anim->IsInState("Other"));
    }
  }
}

TEST(Animator, EventDestroyingALaterAnimatorsObjectSkipsIt) {
  AnimWorld w;
  auto& killer = w.clip("Killer", 1);
  killer.events = {event(0, "KillVictim")};
  auto& victimClip = w.clip("Victim", 1);
  victimClip.tracks = {track("", TrackProperty::LocalPosition, {key(0, {1, 1, 1})})};
  victimClip.events = {event(0, "A")};
  std::vector<std::string> log;
  Rig k = makeRig(w, killer, log, "K");
  Rig v = makeRig(w, victimClip, log, "V");
  k.recv->victim = v.obj->ref();
  w.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"KillVictim"}));
  EXPECT_EQ(w.scene.Find("V"), nullptr);
}

TEST(Animator, CopyTakesTheSetUpNotThePlayback) {
  AnimWorld w;
  auto& clip = w.clip("Clip", 1);
  std::vector<std::string> log;
  Rig r = makeRig(w, clip, log);
  r.anim->floats = {{"Cycle", 0.1f}};
  r.anim->SetFloat("Cycle", 0.9f);
  r.anim->Play("Other");
  w.frame();
  GameObject& copy = w.scene.Instantiate(*r.obj, nullptr);
  auto* a = copy.GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsInState("Main"));
  EXPECT_FLOAT_EQ(a->GetFloat("Cycle"), 0.1f);
  EXPECT_EQ(a->states[0].clip.get(), &clip);  // the shared clip stays shared
}
