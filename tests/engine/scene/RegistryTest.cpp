// The registries the frame phases and FindObjectsOfType are served from.
#include <gtest/gtest.h>

#include "SceneTestUtil.h"

using namespace eng;
using eng::test::Probe;
using eng::test::World;

namespace {

std::vector<std::string>* gLog = nullptr;

struct OnlyUpdate : Behaviour<OnlyUpdate> {
  static constexpr const char* TypeName = "OnlyUpdate";
  void Update() override { gLog->push_back("u:Update"); }
};
struct OnlyLate : Behaviour<OnlyLate> {
  static constexpr const char* TypeName = "OnlyLate";
  void LateUpdate() override { gLog->push_back("l:LateUpdate"); }
};
// Overrides a phase its base does not: the base's mask must not hide it.
struct LateToo : OnlyUpdate {
  void Start() override { gLog->push_back("t:Start"); }
  void LateUpdate() override { gLog->push_back("t:LateUpdate"); }
};
struct Plain : Behaviour<Plain> {
  static constexpr const char* TypeName = "Plain";
};

// Once armed, in its next Update: disables `off`, enables `on` and creates a probe.
struct Switcher : Behaviour<Switcher> {
  static constexpr const char* TypeName = "Switcher";
  Ref<Probe> off, on;
  std::vector<std::string>* log = nullptr;
  bool armed = false;
  void Update() override {
    if (!armed) return;
    armed = false;
    off->setEnabled(false);
    on->setEnabled(true);
    scene().CreateObject("New").AddComponent<Probe>(log, "new");
  }
};

size_t phaseCount(World& w, Phase p) { return w.scene.registry().phase(p).count(); }

}  // namespace

TEST(Registry, PhaseLoopsVisitOnlyTypesThatOverrideThem) {
  World w;
  std::vector<std::string> log;
  gLog = &log;
  w.scene.CreateObject("A").AddComponent<OnlyUpdate>();
  w.scene.CreateObject("B").AddComponent<OnlyLate>();
  w.scene.CreateObject("C").AddComponent<LateToo>();
  w.scene.CreateObject("D").AddComponent<Plain>();
  w.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"t:Start", "u:Update", "u:Update", "l:LateUpdate", "t:LateUpdate"}));
  // Plain overrides nothing; LateToo, unknown to its base's mask, is in every list.
  EXPECT_EQ(phaseCount(w, Phase::Update), 2u);
  EXPECT_EQ(phaseCount(w, Phase::LateUpdate), 2u);
  EXPECT_EQ(phaseCount(w, Phase::FixedUpdate), 1u);
  EXPECT_EQ(w.scene.registry().pendingStarts().count(), 0u);
  gLog = nullptr;
}

TEST(Registry, UpdatesKeepCreationOrderThroughDisableEnableAndChangesMidWalk) {
  World w;
  std::vector<std::string> log;
  auto& sw = w.scene.CreateObject("S").AddComponent<Switcher>();
  Probe& a = w.scene.CreateObject("A").AddComponent<Probe>(&log, "a");
  Probe& b = w.scene.CreateObject("B").AddComponent<Probe>(&log, "b");
  Probe& c = w.scene.CreateObject("C").AddComponent<Probe>(&log, "c");
  sw.log = &log;
  w.frame();
  b.setEnabled(false);
  b.setEnabled(true);
  log.clear();
  w.scene.update();
  EXPECT_EQ(log, (std::vector<std::string>{"a:Update", "b:Update", "c:Update"}));

  // Mid-walk, from S (the first): a is disabled and skipped, c re-enabled ahead of the walk is
  // visited, and what is created waits for its Start.
  c.setEnabled(false);
  sw.armed = true;
  sw.off = a.ref<Probe>();
  sw.on = c.ref<Probe>();
  log.clear();
  w.scene.update();
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "c:OnEnable", "new:Awake", "new:OnEnable",
                                           "b:Update", "c:Update"}));
}

TEST(Registry, DormantComponentsSkipThePhasesAndWakeInTheirPlace) {
  World w;
  std::vector<std::string> log;
  Probe& a = w.scene.CreateObject("A").AddComponent<Probe>(&log, "a");
  Probe& b = w.scene.CreateObject("B").AddComponent<Probe>(&log, "b");
  Probe& c = w.scene.CreateObject("C").AddComponent<Probe>(&log, "c");
  w.frame();
  auto updates = [&] {
    log.clear();
    w.scene.fixedUpdate();
    w.scene.update();
    w.scene.lateUpdate();
    return log;
  };
  const int fixed = b.fixedUpdates;
  b.setDormant(true);
  EXPECT_EQ(updates(), (std::vector<std::string>{"a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"}));
  EXPECT_EQ(b.fixedUpdates, fixed);
  b.setDormant(false);  // back between a and c, in every phase
  EXPECT_EQ(updates(), (std::vector<std::string>{"a:Update", "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate",
                                                 "c:LateUpdate"}));
  EXPECT_EQ(b.fixedUpdates, fixed + 1);
  // Switched off and on while dormant: it stays out until it wakes; woken while off, it stays out
  // until it is on again.
  c.setDormant(true);
  c.gameObject().SetActive(false);
  c.gameObject().SetActive(true);
  a.setDormant(true);
  a.setEnabled(false);
  a.setDormant(false);
  log.clear();
  EXPECT_EQ(updates(), (std::vector<std::string>{"b:Update", "b:LateUpdate"}));
  a.setEnabled(true);
  c.setDormant(false);
  EXPECT_EQ(updates(), (std::vector<std::string>{"a:Update", "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate",
                                                 "c:LateUpdate"}));
}

TEST(Registry, FindObjectsOfTypeInSceneOrderOnActiveObjectsEnabledOrNot) {
  World w;
  GameObject& first = w.scene.CreateObject("First");
  GameObject& hidden = w.scene.CreateObject("Hidden");
  hidden.SetActive(false);
  GameObject& later = w.scene.CreateObject("Later");
  Probe& p2 = later.AddComponent<Probe>();
  Probe& p1 = first.AddComponent<Probe>();  // added later, but its object is older
  hidden.AddComponent<Probe>();
  Probe& p3 = later.AddComponent<Probe>();
  p3.setEnabled(false);
  w.scene.CreateTemplate("T").AddComponent<Probe>();
  GameObject& gone = w.scene.CreateObject("Gone");
  gone.AddComponent<Probe>();
  w.scene.Destroy(gone);

  std::vector<Probe*> found;
  w.scene.FindObjectsOfType(found);
  EXPECT_EQ(found, (std::vector<Probe*>{&p1, &p2, &p3}));
  EXPECT_EQ(w.scene.FindObjectOfType<Probe>(), &p1);
  std::vector<Component*> all;
  w.scene.FindObjectsOfType(all);  // a base type gathers every concrete type
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(w.scene.FindObjectOfType<Plain>(), nullptr);
}
