#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SceneTestUtil.h"

using namespace eng;
using eng::test::Probe;
using eng::test::World;

namespace {

Probe& addProbe(GameObject& o, std::vector<std::string>& log, const std::string& n) {
  return o.AddComponent<Probe>(&log, n);
}

struct Spawner : Behaviour<Spawner> {
  static constexpr const char* TypeName = "Spawner";
  std::vector<std::string>* log = nullptr;
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    scene().CreateObject("child").AddComponent<Probe>(log, "c");
  }
};

struct Reader : Behaviour<Reader> {
  static constexpr const char* TypeName = "Reader";
  bool sawLater = false;
  void Awake() override { sawLater = scene().Find("Later") != nullptr; }
};

// Larger than the pool's size classes: its copies take memory of their own.
struct Bulky : Behaviour<Bulky> {
  static constexpr const char* TypeName = "Bulky";
  float values[600] = {};
};

}  // namespace

TEST(Scene, LifecycleRunsInFrameOrder) {
  World w;
  std::vector<std::string> log;
  GameObject& a = w.scene.CreateObject("A");
  // Awake and OnEnable come at creation; the probe is attached after creation, so they run then.
  addProbe(a, log, "a");
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  log.clear();
  w.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
  log.clear();
  a.SetActive(false);
  w.frame();
  a.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable"}));
  log.clear();
  w.scene.Destroy(a);
  EXPECT_TRUE(log.empty());  // deferred to the end of the frame
  w.frame();
  // A destroyed object gets no more updates, even in the frame of the call.
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST(Scene, InactiveObjectWakesOnFirstActivation) {
  World w;
  std::vector<std::string> log;
  GameObject& a = w.scene.CreateObject("A");
  a.SetActive(false);
  Probe& p = addProbe(a, log, "a");
  w.frames(2);
  EXPECT_TRUE(log.empty());
  a.SetActive(true);
  w.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
  EXPECT_EQ(p.updates, 1);
}

TEST(Scene, ObjectCreatedDuringUpdateStartsNextFrame) {
  World w;
  std::vector<std::string> log;
  w.scene.CreateObject("S").AddComponent<Spawner>().log = &log;
  w.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));  // nothing more before its Start
  log.clear();
  w.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"c:Start", "c:Update", "c:LateUpdate"}));
}

TEST(Scene, RefsDieAtDestroyAndChildrenGoWithParent) {
  World w;
  std::vector<std::string> log;
  GameObject& parent = w.scene.CreateObject("P");
  GameObject& child = w.scene.CreateObject("C", &parent.transform);
  Probe& cp = addProbe(child, log, "c");
  Ref<GameObject> rp = parent.ref(), rc = child.ref();
  Ref<Probe> rcp = cp.ref<Probe>();
  w.scene.Destroy(parent);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rcp);
  EXPECT_EQ(parent.transform.childCount(), 1);  // still in place until the frame ends
  EXPECT_EQ(w.scene.Find("P/C"), nullptr);      // but no longer found
  w.frame();
  EXPECT_EQ(w.scene.Find("P"), nullptr);
  EXPECT_EQ(w.scene.objectCount(), 0u);
  EXPECT_EQ(log.back(), "c:OnDestroy");
  // A new object reusing the slot does not revive old handles.
  GameObject& n = w.scene.CreateObject("N");
  EXPECT_FALSE(rp);
  EXPECT_TRUE(n.ref());
}

// Destroyed objects' memory is taken by later ones: each starts as a fresh object, whatever the
// one before it had (a long name and tag, children, components, a pose, switched off).
TEST(Scene, ObjectsMadeAfterDestroysStartFresh) {
  World w;
  std::vector<std::string> log;
  std::vector<Ref<GameObject>> old;
  for (int i = 0; i < 4; ++i) {
    GameObject& o = w.scene.CreateObject("AnObjectWithAVeryLongName" + std::to_string(i));
    o.tag = "ATagLongerThanAShortStringHolds";
    o.layer = 7;
    o.transform.setLocalPosition({1, 2, 3});
    o.transform.setLocalScale({2, 2, 2});
    addProbe(o, log, "old");
    addProbe(w.scene.CreateObject("Kid", &o.transform), log, "kid");
    o.SetActive(false);
    old.push_back(o.ref());
    w.scene.Destroy(o);
  }
  w.frame();
  ASSERT_EQ(w.scene.objectCount(), 0u);
  for (int i = 0; i < 8; ++i) {
    GameObject& n = w.scene.CreateObject(i % 2 ? "N" : "ANewObjectWithALongName");
    EXPECT_EQ(n.name, i % 2 ? "N" : "ANewObjectWithALongName");
    EXPECT_EQ(n.tag, "Untagged");
    EXPECT_EQ(n.layer, 0);
    EXPECT_TRUE(n.activeSelf() && n.activeInHierarchy() && n.alive());
    EXPECT_TRUE(n.components().empty());
    EXPECT_EQ(n.transform.childCount(), 0);
    EXPECT_EQ(n.transform.parent(), nullptr);
    EXPECT_EQ(n.transform.localPosition(), glm::vec3(0));
    EXPECT_EQ(n.transform.lossyScale(), glm::vec3(1));
    EXPECT_EQ(n.GetComponent<Probe>(), nullptr);
  }
  for (const auto& r : old) EXPECT_FALSE(r);
  EXPECT_EQ(w.scene.objectCount(), 8u);
}

// A copy's components are made in memory its destroyed predecessor's gave back (the sanitizer
// build reports any use of a spare block): each is a whole copy of the template's; one too big to
// pool and one added outside a copy come and go from the heap.
TEST(Scene, CopiesMadeInPooledMemoryAreWholeAndGoBack) {
  World w;
  std::vector<std::string> log;
  GameObject& t = w.scene.CreateTemplate("T");
  t.AddComponent<Probe>(&log, "a probe with a name past the short-string size");
  t.AddComponent<Reader>();
  GameObject& kid = w.scene.CreateObject("K", &t.transform);
  kid.AddComponent<Bulky>().values[599] = 7.f;
  GameObject& first = w.scene.Instantiate(t, nullptr);
  w.scene.Destroy(first);
  w.frame();
  GameObject& second = w.scene.Instantiate(t, nullptr);
  ASSERT_NE(second.GetComponent<Probe>(), nullptr);
  EXPECT_EQ(second.GetComponent<Probe>()->tagName, "a probe with a name past the short-string size");
  EXPECT_NE(second.GetComponent<Reader>(), nullptr);
  EXPECT_EQ(second.transform.GetChild(0)->gameObject().GetComponent<Bulky>()->values[599], 7.f);
  // Components made outside a copy go back to the heap.
  second.AddComponent<Probe>(&log, "added");
  w.scene.Destroy(second);
  w.frame();
  EXPECT_EQ(w.scene.objectCount(), 0u);
}

TEST(Scene, DestroyingChildAndParentInOneFrameIsSafe) {
  World w;
  std::vector<std::string> log;
  GameObject& p = w.scene.CreateObject("P");
  GameObject& c = w.scene.CreateObject("C", &p.transform);
  addProbe(c, log, "c");
  w.scene.Destroy(c);
  w.scene.Destroy(p);
  w.frame();
  EXPECT_EQ(w.scene.objectCount(), 0u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "c:OnDestroy"), 1);
}

TEST(Scene, FindByTagNameAndPath) {
  World w;
  GameObject& a = w.scene.CreateObject("Dock");
  GameObject& b = w.scene.CreateObject("JumpArea", &a.transform);
  GameObject& s1 = w.scene.CreateObject("Ship1");
  GameObject& s2 = w.scene.CreateObject("Ship2");
  s1.tag = s2.tag = "Ship";
  s2.SetActive(false);
  EXPECT_EQ(w.scene.Find("Dock/JumpArea"), &b);
  EXPECT_EQ(a.transform.Find("JumpArea"), &b.transform);
  EXPECT_EQ(a.transform.Find("Nope"), nullptr);
  std::vector<GameObject*> ships;
  w.scene.FindGameObjectsWithTag("Ship", ships);
  EXPECT_EQ(ships, std::vector<GameObject*>{&s1});  // inactive objects are not found by tag
  w.scene.Destroy(s1);
  EXPECT_EQ(w.scene.FindWithTag("Ship"), nullptr);
  EXPECT_EQ(b.path(), "Dock/JumpArea");
}

TEST(Scene, InstantiateCopiesTreeFieldsAndRemapsInnerReferences) {
  World w;
  std::vector<std::string> log;
  GameObject& outside = w.scene.CreateObject("Outside");
  GameObject& t = w.scene.CreateTemplate("Ship");
  GameObject& seat = w.scene.CreateObject("Seat", &t.transform);
  seat.transform.setLocalPosition({0, 1, 0});
  t.tag = "Ship";
  Probe& tp = addProbe(t, log, "ship");
  Probe& sp = addProbe(seat, log, "seat");
  tp.other = seat.ref();
  tp.otherProbe = sp.ref<Probe>();
  sp.other = outside.ref();
  EXPECT_TRUE(log.empty());  // templates are never woken
  EXPECT_FALSE(t.activeInHierarchy());

  GameObject& a = w.scene.Instantiate(t, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(a.tag, "Ship");
  EXPECT_EQ(a.transform.position(), glm::vec3(5, 0, 0));
  GameObject& aSeat = a.transform.GetChild(0)->gameObject();
  EXPECT_EQ(aSeat.transform.position(), glm::vec3(5, 1, 0));
  Probe* ap = a.GetComponent<Probe>();
  ASSERT_NE(ap, nullptr);
  EXPECT_EQ(ap->tagName, "ship");
  EXPECT_EQ(ap->other.get(), &aSeat);                        // into the copy
  EXPECT_EQ(ap->otherProbe.get(), aSeat.GetComponent<Probe>());  // into the copy
  EXPECT_EQ(aSeat.GetComponent<Probe>()->other.get(), &outside);  // outside stays
  EXPECT_EQ(log, (std::vector<std::string>{"ship:Awake", "ship:OnEnable", "seat:Awake", "seat:OnEnable"}));

  GameObject& under = w.scene.Instantiate(t, &outside.transform);
  EXPECT_EQ(under.transform.parent(), &outside.transform);
  EXPECT_EQ(w.scene.objectCount(), 5u);
}

TEST(Scene, InstantiateOfALargeDeepTreeRemapsEveryInnerReferenceAndKeepsInactiveBranchesAsleep) {
  // Past the size where the copy looks references up by sorted source, and deep enough that the
  // active flags must reach down a long chain.
  World w;
  std::vector<std::string> log;
  GameObject& outside = w.scene.CreateObject("Outside");
  GameObject& t = w.scene.CreateTemplate("Chain");
  std::vector<GameObject*> chain{&t};
  for (int i = 1; i < 48; ++i) chain.push_back(&w.scene.CreateObject("N" + std::to_string(i), &chain.back()->transform));
  std::vector<Probe*> probes;
  for (size_t i = 0; i < chain.size(); ++i) probes.push_back(&addProbe(*chain[i], log, std::to_string(i)));
  for (size_t i = 0; i < chain.size(); ++i) {
    // Each points at one further down (the last at the root) and at its probe; every fifth outside.
    const size_t to = (i + 7) % chain.size();
    probes[i]->other = i % 5 == 4 ? outside.ref() : chain[to]->ref();
    probes[i]->otherProbe = probes[to]->ref<Probe>();
  }
  chain[40]->SetActive(false);

  GameObject& a = w.scene.Instantiate(t, nullptr);
  std::vector<GameObject*> copy{&a};
  while (copy.size() < chain.size()) copy.push_back(&copy.back()->transform.GetChild(0)->gameObject());
  for (size_t i = 0; i < copy.size(); ++i) {
    const size_t to = (i + 7) % chain.size();
    Probe* p = copy[i]->GetComponent<Probe>();
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(p->other.get(), i % 5 == 4 ? &outside : copy[to]) << i;
    EXPECT_EQ(p->otherProbe.get(), copy[to]->GetComponent<Probe>()) << i;
    EXPECT_EQ(copy[i]->activeInHierarchy(), i < 40) << i;
  }
  // Woken in tree order, down to the inactive branch and no further.
  std::vector<std::string> woken;
  for (int i = 0; i < 40; ++i) {
    woken.push_back(std::to_string(i) + ":Awake");
    woken.push_back(std::to_string(i) + ":OnEnable");
  }
  EXPECT_EQ(log, woken);
}

TEST(Scene, LoadSceneKeepsOnlySurvivors) {
  World w;
  int builds = 0;
  w.scene.registerScene("MainGame", [&](Scene& s) {
    ++builds;
    s.CreateObject("Level");
    return true;
  });
  ASSERT_TRUE(w.scene.LoadSceneNow("MainGame"));
  GameObject& keep = w.scene.CreateObject("Globals");
  w.scene.DontDestroyOnLoad(keep);
  Ref<GameObject> level = w.scene.Find("Level")->ref();
  w.frames(30);
  EXPECT_GT(w.time.timeSinceLevelLoad, 0.4);
  w.scene.LoadScene("MainGame");
  EXPECT_TRUE(level);  // the load happens at the end of the frame
  w.frame();
  EXPECT_FALSE(level);
  EXPECT_TRUE(keep.ref());
  EXPECT_NE(w.scene.Find("Level"), nullptr);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(w.time.timeSinceLevelLoad, 0.0);
  EXPECT_FALSE(w.scene.LoadSceneNow("Nope"));
}

TEST(Scene, LoadWakesObjectsInCreationOrderAfterAllExist) {
  World w;
  Reader* r = nullptr;
  w.scene.registerScene("S", [&](Scene& s) {
    r = &s.CreateObject("First").AddComponent<Reader>();
    s.CreateObject("Later");
    return true;
  });
  ASSERT_TRUE(w.scene.LoadSceneNow("S"));
  EXPECT_TRUE(r->sawLater);
}

TEST(Scene, DisabledComponentSkipsUpdatesButKeepsObject) {
  World w;
  std::vector<std::string> log;
  Probe& p = addProbe(w.scene.CreateObject("A"), log, "a");
  w.frame();
  p.setEnabled(false);
  w.frames(3);
  EXPECT_EQ(p.updates, 1);
  p.setEnabled(true);
  w.frame();
  EXPECT_EQ(p.updates, 2);
}

TEST(Scene, TeardownDestroysSurvivorsAndTemplates) {
  World w;
  std::vector<std::string> log;
  w.scene.registerScene("S", [&](Scene& s) {
    s.CreateTemplate("T");
    addProbe(s.CreateObject("A"), log, "a");
    return true;
  });
  ASSERT_TRUE(w.scene.LoadSceneNow("S"));
  GameObject& keep = w.scene.CreateObject("Keep");
  addProbe(keep, log, "keep");
  w.scene.DontDestroyOnLoad(keep);
  ASSERT_TRUE(w.scene.LoadSceneNow("S"));
  EXPECT_NE(w.scene.FindTemplate("T"), nullptr);
  log.clear();
  w.scene.teardown();
  // In creation order: the survivor is older than the reloaded scene.
  EXPECT_EQ(log, (std::vector<std::string>{"keep:OnDisable", "keep:OnDestroy", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_EQ(w.scene.FindTemplate("T"), nullptr);
  EXPECT_EQ(w.slots.size(), 0u);
}
