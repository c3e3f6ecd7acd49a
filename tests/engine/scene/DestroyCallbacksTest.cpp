// Handlers that change the scene while it removes objects, and a call that schedules itself.
#include <gtest/gtest.h>

#include "SceneTestUtil.h"

using namespace eng;
using eng::test::Probe;
using eng::test::World;

namespace {

// From OnDisable or OnDestroy, moves `adoptee` under its own object, which is being destroyed.
struct Adopter : Behaviour<Adopter> {
  static constexpr const char* TypeName = "Adopter";
  bool inDisable = false;
  Ref<GameObject> adoptee;
  void adopt() {
    if (adoptee) adoptee->transform.SetParent(&transform(), false);
  }
  void OnDisable() override {
    if (inDisable) adopt();
  }
  void OnDestroy() override {
    if (!inDisable) adopt();
  }
};

// Adds components to its own object from OnDestroy, enough to move the component list.
struct Grower : Behaviour<Grower> {
  static constexpr const char* TypeName = "Grower";
  std::vector<std::string>* log = nullptr;
  std::vector<Ref<Probe>>* added = nullptr;
  void OnDestroy() override {
    for (int i = 0; i < 16; ++i) added->push_back(gameObject().AddComponent<Probe>(log, "late").ref<Probe>());
  }
};

// Reads its path every frame, so an object left under a freed parent is caught at once.
struct PathReader : Behaviour<PathReader> {
  static constexpr const char* TypeName = "PathReader";
  std::string path;
  void Update() override { path = gameObject().path(); }
};

struct SelfInvoker : Behaviour<SelfInvoker> {
  static constexpr const char* TypeName = "SelfInvoker";
  int calls = 0;
  void Again() {
    ++calls;
    Invoke("Again", 0);
  }
  void methods(Methods& m) override { m("Again", &SelfInvoker::Again); }
};

}  // namespace

// An object moved under a dying parent by the parent's own handlers is destroyed with it, never
// left holding the freed parent.
TEST(DestroyCallbacks, ObjectParentedToDyingObjectFromItsHandlersGoesWithIt) {
  for (bool inDisable : {true, false}) {
    SCOPED_TRACE(inDisable ? "OnDisable" : "OnDestroy");
    World w;
    std::vector<std::string> log;
    GameObject& keeper = w.scene.CreateObject("Keeper");
    GameObject& orphan = w.scene.CreateObject("Orphan", &keeper.transform);
    GameObject& grandchild = w.scene.CreateObject("Grandchild", &orphan.transform);
    grandchild.AddComponent<Probe>(&log, "g");
    grandchild.AddComponent<PathReader>();
    GameObject& dying = w.scene.CreateObject("Dying");
    auto& a = dying.AddComponent<Adopter>();
    a.inDisable = inDisable;
    a.adoptee = orphan.ref();
    Ref<GameObject> ro = orphan.ref();
    w.frame();
    w.scene.Destroy(dying);
    w.frame();
    EXPECT_FALSE(ro);
    EXPECT_EQ(log.back(), "g:OnDestroy");
    EXPECT_EQ(keeper.transform.childCount(), 0);
    EXPECT_EQ(w.scene.objectCount(), 1u);
    w.frames(2);  // nothing left pointing at the freed objects
    EXPECT_EQ(w.scene.objectCount(), 1u);
  }
}

// Parenting under an object already marked for destruction destroys the child from that call on,
// even if it is moved away again before the frame ends.
TEST(DestroyCallbacks, ParentingUnderMarkedObjectDestroysTheChild) {
  World w;
  std::vector<std::string> log;
  GameObject& dying = w.scene.CreateObject("Dying");
  GameObject& other = w.scene.CreateObject("Other");
  GameObject& child = w.scene.CreateObject("Child");
  child.AddComponent<Probe>(&log, "c");
  Ref<GameObject> rc = child.ref();
  w.scene.Destroy(dying);
  child.transform.SetParent(&dying.transform);
  EXPECT_FALSE(rc);
  child.transform.SetParent(&other.transform);
  w.frame();
  EXPECT_EQ(log.back(), "c:OnDestroy");
  EXPECT_EQ(other.transform.childCount(), 0);
  EXPECT_EQ(w.scene.objectCount(), 1u);
}

TEST(DestroyCallbacks, AddComponentFromOnDestroyIsSafeAndTheAddedGoToo) {
  World w;
  std::vector<std::string> log;
  GameObject& o = w.scene.CreateObject("O");
  std::vector<Ref<Probe>> added;
  auto& g = o.AddComponent<Grower>();
  g.log = &log;
  g.added = &added;
  o.AddComponent<Probe>(&log, "p");
  w.frame();
  log.clear();
  w.scene.Destroy(o);
  w.frame();
  ASSERT_EQ(added.size(), 16u);
  for (const Ref<Probe>& r : added) EXPECT_FALSE(r);
  // The object's own probe still got its calls; the added ones were never woken.
  EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable", "p:OnDestroy"}));
  EXPECT_EQ(w.scene.objectCount(), 0u);
}

// A call scheduled with no delay from inside the invoke pass runs in the next frame, once a frame.
TEST(DestroyCallbacks, InvokeWithNoDelayFromAnInvokedMethodWaitsForTheNextFrame) {
  World w;
  auto& s = w.scene.CreateObject("S").AddComponent<SelfInvoker>();
  s.Invoke("Again", 0);
  w.frame();
  EXPECT_EQ(s.calls, 1);
  w.frames(3);
  EXPECT_EQ(s.calls, 4);
}
