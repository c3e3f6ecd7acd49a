// Templates and live objects never share a tree: each way of mixing them is refused and leaves
// the scene whole.
#include <gtest/gtest.h>

#include "SceneTestUtil.h"

using namespace eng;
using eng::test::World;

TEST(HierarchyRules, ATemplateIsNotParentedUnderALiveObject) {
  World w;
  GameObject& live = w.scene.CreateObject("Live");
  GameObject& other = w.scene.CreateObject("Other");
  GameObject& tmpl = w.scene.CreateTemplate("Ship");
  testing::internal::CaptureStderr();
  tmpl.transform.SetParent(&live.transform);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(tmpl.transform.parent(), nullptr);
  EXPECT_EQ(said, "scene: template \"Ship\" cannot go under object \"Live\"; it keeps its parent\n");
  // Destroying the would-be parent once reset a live slot by the template's index.
  const Ref<GameObject> otherRef = other.ref();
  w.scene.Destroy(live);
  w.frame();
  ASSERT_TRUE(otherRef);
  EXPECT_EQ(otherRef->name, "Other");
  EXPECT_EQ(w.scene.FindTemplate("Ship"), &tmpl);
  EXPECT_EQ(w.scene.checkHierarchy(), "");
}

TEST(HierarchyRules, ALiveCopyIsNotMadeUnderATemplateAndOutlivesTheTemplatesOfALoad) {
  World w;
  int loads = 0;
  w.scene.registerScene("Main", [&](Scene& s) {
    ++loads;
    GameObject& t = s.CreateTemplate("Boat");
    s.CreateObject("Mast", &t.transform);
    return true;
  });
  ASSERT_TRUE(w.scene.LoadSceneNow("Main"));
  GameObject* boat = w.scene.FindTemplate("Boat");
  ASSERT_TRUE(boat);
  testing::internal::CaptureStderr();
  GameObject& copy = w.scene.Instantiate(*boat, &boat->transform);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("object \"Boat(Clone)\" cannot go under template \"Boat\""), std::string::npos) << said;
  EXPECT_FALSE(copy.isTemplate());
  EXPECT_EQ(copy.transform.parent(), nullptr);
  ASSERT_EQ(copy.transform.children().size(), 1u);
  EXPECT_FALSE(copy.transform.children()[0]->gameObject().isTemplate());
  w.scene.DontDestroyOnLoad(copy);
  const Ref<GameObject> ref = copy.ref();
  // The load frees the templates; the copy must hold no pointer into them.
  w.scene.LoadScene("Main");
  w.frame();
  EXPECT_EQ(loads, 2);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->transform.parent(), nullptr);
  EXPECT_EQ(w.scene.checkHierarchy(), "");

  // A live object under a live one, and a template's child made from a template, are fine.
  GameObject& a = w.scene.CreateObject("A");
  w.scene.CreateObject("B").transform.SetParent(&a.transform);
  EXPECT_EQ(a.transform.children().size(), 1u);
  EXPECT_TRUE(w.scene.CreateObject("Sail", &w.scene.FindTemplate("Boat")->transform).isTemplate());
  EXPECT_EQ(w.scene.checkHierarchy(), "");
}
