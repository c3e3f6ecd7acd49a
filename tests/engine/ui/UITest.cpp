#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"

using namespace eng;

namespace {

struct World {
  SlotTable slots;
  Time time;
  Scene scene{slots, time};
  Input input;
  UISystem ui{scene};

  // The front of a frame as the engine runs it: input edges, then the UI. The layout kept from
  // the last frame must see every change made since.
  void frame() {
    input.beginFrame();
    ui.beginFrame(input);
  }
  // The hit test after changes made outside a frame.
  Graphic* hit(glm::vec2 p) {
    return ui.raycast(p);
  }
  GameObject& node(const std::string& name, GameObject& parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 pos,
                   glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
    GameObject& o = scene.CreateObject(name, &parent.transform);
    auto& rt = o.AddComponent<RectTransform>();
    rt.setAnchorMin(amin);
    rt.setAnchorMax(amax);
    rt.setAnchoredPosition(pos);
    rt.setSizeDelta(size);
    rt.setPivot(pivot);
    return o;
  }
  // A centred box of size at canvas point c (canvas 540 wide at scale 1).
  GameObject& box(const std::string& name, GameObject& parent, glm::vec2 c, glm::vec2 size) {
    GameObject& o = node(name, parent, glm::vec2(0), glm::vec2(0), c, size);
    o.AddComponent<Image>();
    return o;
  }
};

struct Receiver : Behaviour<Receiver> {
  static constexpr const char* TypeName = "Receiver";
  std::vector<std::string> log;
  void Hit() { log.push_back("Hit"); }
  void SetValue(int v) { log.push_back("SetValue " + std::to_string(v)); }
  void SetFlag(bool b) { log.push_back(std::string("SetFlag ") + (b ? "on" : "off")); }
  void methods(Methods& m) override {
    m("Hit", &Receiver::Hit);
    m("SetValue", &Receiver::SetValue);
    m("SetFlag", &Receiver::SetFlag);
  }
};

Binding bind(std::string path, std::string component, std::string method, MethodArg arg = {}) {
  Binding b;
  b.path = std::move(path);
  b.component = std::move(component);
  b.method = std::move(method);
  b.arg = std::move(arg);
  return b;
}
MethodArg intArg(int i) {
  MethodArg a;
  a.kind = MethodArg::Int;
  a.i = i;
  return a;
}

void expectRect(const Rect& r, glm::vec2 mn, glm::vec2 mx) {
  EXPECT_NEAR(r.min.x, mn.x, 1e-3);
  EXPECT_NEAR(r.min.y, mn.y, 1e-3);
  EXPECT_NEAR(r.max.x, mx.x, 1e-3);
  EXPECT_NEAR(r.max.y, mx.y, 1e-3);
}

}  // namespace

TEST(RectTransform, AnchorsPivotAndScaleUnderAScaledCanvas) {
  World w;
  GameObject& canvas = w.scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  w.ui.setScreenSize({1080, 1920});  // twice the reference: scale 2
  w.frame();
  GameObject& panel = w.node("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {-40, -40});  // stretched, 20 in
  GameObject& btn = w.node("Btn", panel, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {1, 0});  // bottom-right corner
  GameObject& top = w.node("Top", canvas, {0.5f, 1}, {0.5f, 1}, {0, -50}, {200, 100});
  auto rt = [](GameObject& o) { return o.GetComponent<RectTransform>(); };

  expectRect(rt(panel)->canvasRect(), {20, 20}, {520, 940});
  expectRect(rt(panel)->screenRect(), {40, 40}, {1040, 1880});
  expectRect(rt(btn)->canvasRect(), {410, 30}, {510, 80});
  expectRect(rt(top)->canvasRect(), {170, 860}, {370, 960});

  // A half-scale panel shrinks itself and its children about its pivot (its centre, 270, 480).
  panel.transform.setLocalScale({0.5f, 0.5f, 1});
  expectRect(rt(btn)->canvasRect(), {340, 255}, {390, 280});
  expectRect(rt(btn)->screenRect(), {680, 510}, {780, 560});

  // A taller screen keeps the width and gains height: the top element stays at the top.
  w.ui.setScreenSize({540, 1170});
  w.frame();
  EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), 1.f);
  expectRect(rt(top)->canvasRect(), {170, 1070}, {370, 1170});
  EXPECT_EQ(rt(btn)->canvas(), canvas.GetComponent<Canvas>());

  // A chain deeper than any real UI is laid out the same way: each level 1 point further right.
  GameObject* deepest = &canvas;
  for (int i = 0; i < 100; ++i) deepest = &w.node("Deep", *deepest, {0, 0}, {0, 0}, {1, 0}, {10, 10}, {0, 0});
  expectRect(rt(*deepest)->canvasRect(), {100, 0}, {110, 10});

  // Outside any canvas there is no rectangle.
  GameObject& loose = w.scene.CreateObject("Loose");
  EXPECT_EQ(loose.AddComponent<RectTransform>().canvasRect(), Rect{});
}

TEST(UISystem, HitTestTopmostInactiveNotRaycastAndNothing) {
  World w;
  GameObject& back = w.scene.CreateObject("Back");
  back.AddComponent<Canvas>().setSortOrder(1);
  GameObject& a = w.box("A", back, {200, 200}, {200, 200});  // 100..300
  GameObject& b = w.box("B", back, {300, 300}, {200, 200});  // 200..400, later: on top of A
  w.box("Label", b, {0, 0}, {10, 10}).GetComponent<Image>()->setRaycastTarget(false);  // in B's tree
  // A canvas created later but sorted under the first.
  GameObject& under = w.scene.CreateObject("Under");
  under.AddComponent<Canvas>().setSortOrder(0);
  GameObject& wide = w.box("Wide", under, {270, 480}, {540, 100});  // y 430..530

  const Image* A = a.GetComponent<Image>();
  const Image* B = b.GetComponent<Image>();
  EXPECT_EQ(w.hit({250, 250}), B);  // overlap: the later sibling
  EXPECT_EQ(w.hit({150, 150}), A);
  EXPECT_EQ(w.hit({270, 480}), wide.GetComponent<Image>());
  b.SetActive(false);
  EXPECT_EQ(w.hit({250, 250}), A);
  b.SetActive(true);
  b.GetComponent<Image>()->setEnabled(false);  // a disabled graphic is not hit
  EXPECT_EQ(w.hit({250, 250}), A);
  a.GetComponent<Image>()->setRaycastTarget(false);
  EXPECT_EQ(w.hit({150, 150}), nullptr);

  w.input.setPointer(false, {150, 150});
  w.frame();
  EXPECT_FALSE(w.input.pointerOverUI);
  w.input.setPointer(false, {270, 500});
  w.frame();
  EXPECT_TRUE(w.input.pointerOverUI);
  w.input.setPointer(false, {500, 50});  // over nothing at all
  w.frame();
  EXPECT_FALSE(w.input.pointerOverUI);

  // Draw order: the lower canvas first, then each tree in hierarchy order.
  b.GetComponent<Image>()->setEnabled(true);
  std::vector<std::string> order;
  for (const UIDrawItem& it : w.ui.drawList()) order.push_back(it.graphic->gameObject().name);
  EXPECT_EQ(order, (std::vector<std::string>{"Wide", "A", "B", "Label"}));
}

TEST(Button, BindingsWithArgumentsAndNotInteractable) {
  World w;
  auto& logic = w.scene.CreateObject("Logic").AddComponent<Receiver>();
  GameObject& canvas = w.scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& bo = w.box("Btn", canvas, {270, 480}, {200, 100});
  auto& btn = bo.AddComponent<Button>();
  Binding byRef = bind("", "Receiver", "SetValue", intArg(7));
  byRef.target = logic.gameObject().ref();
  btn.onClick = {byRef, bind("Logic", "", "Hit"), bind("Logic", "Receiver", "Missing"),
                 bind("Logic", "Receiver", "SetValue")};  // SetValue bound without its int
  int listened = 0;
  btn.addListener([&] { ++listened; });

  std::string why;
  EXPECT_TRUE(btn.click(&why));
  EXPECT_EQ(logic.log, (std::vector<std::string>{"SetValue 7", "Hit"}));
  EXPECT_NE(why.find("Missing"), std::string::npos) << why;
  EXPECT_NE(why.find("takes int"), std::string::npos) << why;
  EXPECT_EQ(listened, 1);

  btn.interactable = false;
  why.clear();
  EXPECT_FALSE(btn.click(&why));
  EXPECT_EQ(why, "not interactable");
  EXPECT_EQ(logic.log.size(), 2u);
  EXPECT_EQ(listened, 1);

  // A copy of the button keeps its bindings but not the code listeners.
  btn.interactable = true;
  auto& copy = *w.scene.Instantiate(bo, &canvas.transform).GetComponent<Button>();
  copy.click();
  EXPECT_EQ(listened, 1);
  EXPECT_EQ(logic.log.size(), 4u);
}

TEST(UISystem, PointerClicksOnReleaseOverTheSameButton) {
  World w;
  auto& logic = w.scene.CreateObject("Logic").AddComponent<Receiver>();
  GameObject& canvas = w.scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& bo = w.box("Btn", canvas, {270, 480}, {200, 100});  // 170..370 x 430..530
  bo.AddComponent<Button>().onClick = {bind("Logic", "Receiver", "Hit")};
  GameObject& label = w.box("Label", bo, {0, 0}, {0, 0});  // hit on a child bubbles up to the button
  label.GetComponent<RectTransform>()->setAnchorMax({1, 1});
  w.box("Other", canvas, {270, 100}, {100, 100});

  auto tap = [&](glm::vec2 downAt, glm::vec2 upAt) {
    w.input.setPointer(true, downAt);
    w.frame();
    w.input.setPointer(false, upAt);
    w.frame();
  };
  tap({270, 480}, {300, 500});
  EXPECT_EQ(logic.log.size(), 1u);
  tap({270, 480}, {270, 100});  // released over another element
  tap({270, 100}, {270, 480});  // pressed elsewhere
  tap({270, 480}, {20, 20});    // released over nothing
  EXPECT_EQ(logic.log.size(), 1u);
  bo.GetComponent<Button>()->interactable = false;
  tap({270, 480}, {270, 480});
  EXPECT_EQ(logic.log.size(), 1u);
  EXPECT_TRUE(w.input.pointerOverUI);  // a disabled button still catches the pointer
}

TEST(UISystem, ReplayPressesByPathIncludingBadOnes) {
  World w;
  auto& logic = w.scene.CreateObject("Logic").AddComponent<Receiver>();
  GameObject& canvas = w.scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = w.node("HomePanel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  w.box("StartButton", panel, {270, 480}, {200, 100}).AddComponent<Button>().onClick = {bind("Logic", "", "Hit")};
  GameObject& hidden = w.box("Hidden", canvas, {270, 100}, {100, 100});
  hidden.AddComponent<Button>().onClick = {bind("Logic", "", "Hit")};
  hidden.SetActive(false);
  GameObject& box = w.box("Consent", canvas, {100, 100}, {50, 50});
  GameObject& tick = w.box("Tick", box, {0, 0}, {10, 10});
  auto& toggle = box.AddComponent<Toggle>();
  toggle.graphic = tick.GetComponent<Image>()->ref<Graphic>();
  toggle.onValueChanged = {bind("Logic", "Receiver", "SetFlag")};  // takes the new value

  for (const char* p : {"Canvas/HomePanel/StartButton", "Canvas/Nope", "Canvas/HomePanel", "Canvas/Hidden",
                        "Canvas/Consent", "Canvas/Consent"})
    w.input.pressButton(p);
  w.frame();
  EXPECT_EQ(logic.log, (std::vector<std::string>{"Hit", "SetFlag on", "SetFlag off"}));
  ASSERT_EQ(w.ui.notes().size(), 3u);
  EXPECT_EQ(w.ui.notes()[0], "press Canvas/Nope: no object at that path");
  EXPECT_EQ(w.ui.notes()[1], "press Canvas/HomePanel: no button or toggle there");
  EXPECT_EQ(w.ui.notes()[2], "press Canvas/Hidden: not active");
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(tick.GetComponent<Image>()->enabled());
  toggle.setIsOn(true);
  EXPECT_TRUE(tick.GetComponent<Image>()->enabled());
  w.frame();  // presses are delivered once
  EXPECT_TRUE(w.ui.notes().empty());
  EXPECT_EQ(logic.log.size(), 4u);
}

TEST(Image, FillAmountClampsAndShapesTheRect) {
  World w;
  auto& img = w.scene.CreateObject("Fill").AddComponent<Image>();
  const struct {
    float in, out;
  } cases[] = {{-0.5f, 0.f}, {0.f, 0.f}, {0.3f, 0.3f}, {1.f, 1.f}, {1.7f, 1.f}, {std::nanf(""), 0.f}};
  for (const auto& c : cases) {
    img.setFillAmount(c.in);
    EXPECT_FLOAT_EQ(img.fillAmount(), c.out) << c.in;
  }
  const Rect r{{100, 0}, {300, 50}};
  img.setFillAmount(0.25f);
  img.fillMethod = FillMethod::Horizontal;
  expectRect(img.filledRect(r), {100, 0}, {150, 50});
  img.fillOrigin = 1;
  expectRect(img.filledRect(r), {250, 0}, {300, 50});
  img.fillMethod = FillMethod::Radial360;
  EXPECT_EQ(img.filledRect(r), r);

  // Native size and aspect come from the sprite.
  auto& spr = w.scene.CreateTemplate("SprKey").AddComponent<Sprite>();
  spr.nativeSize = {40, 80};
  spr.shape = SpriteShape::Key;
  auto& rt = img.gameObject().AddComponent<RectTransform>();
  img.sprite = spr.ref<Sprite>();
  img.SetNativeSize();
  EXPECT_EQ(rt.sizeDelta(), glm::vec2(40, 80));
  img.preserveAspect = true;
  expectRect(img.drawRect(r), {187.5f, 0}, {212.5f, 50});
}

TEST(Text, SplitsInlineIconTags) {
  using R = TextRun;
  const struct {
    const char* in;
    std::vector<TextRun> out;
  } cases[] = {
      {"120 <sprite=0>", {{R::Chars, "120 "}, {R::Icon, {}, 0}}},
      {"<sprite=0>", {{R::Icon, {}, 0}}},
      {"a<sprite=12>b", {{R::Chars, "a"}, {R::Icon, {}, 12}, {R::Chars, "b"}}},
      {"<sprite=1><sprite=2>", {{R::Icon, {}, 1}, {R::Icon, {}, 2}}},
      {"$5 <sprite=>x", {{R::Chars, "$5 <sprite=>x"}}},
      {"<sprite=0", {{R::Chars, "<sprite=0"}}},
      {"<b>5</b>", {{R::Chars, "<b>5</b>"}}},
      {"<<sprite=3>", {{R::Chars, "<"}, {R::Icon, {}, 3}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitTextRuns(c.in), c.out) << c.in;
}

// A canvas inside another canvas's tree is drawn with that tree, by hierarchy order; moved out,
// it is a root of its own, drawn by its sort order.
TEST(UISystem, NestedCanvasDrawsWithItsTreeUntilMovedOut) {
  World w;
  GameObject& outer = w.scene.CreateObject("Outer");
  outer.AddComponent<Canvas>();
  GameObject& inner = w.node("Inner", outer, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  inner.AddComponent<Canvas>().setSortOrder(1);
  w.box("Pic", inner, {100, 100}, {50, 50});
  w.box("Back", outer, {100, 100}, {50, 50});
  auto names = [&] {
    std::vector<std::string> n;
    for (const UIDrawItem& it : w.ui.drawList()) n.push_back(it.graphic->gameObject().name);
    return n;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Pic", "Back"}));
  inner.transform.SetParent(nullptr);
  EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Pic"}));
  inner.transform.SetParent(&outer.transform);
  EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Pic"}));  // now the last child
  outer.GetComponent<Canvas>()->setEnabled(false);
  EXPECT_EQ(names(), (std::vector<std::string>{}));  // a disabled root canvas hides its tree
}

// A move of one object's rectangle or scale lays out only its subtree again: the kept list must
// still equal a fresh layout, whichever objects moved together, and the moves must show in it.
TEST(UISystem, MovedSubtreesMatchAFreshLayout) {
  World w;
  GameObject& canvas = w.scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = w.box("Panel", canvas, {200, 300}, {200, 200});
  GameObject& child = w.box("Child", panel, {50, 50}, {40, 40});
  GameObject& leaf = w.box("Leaf", child, {10, 10}, {10, 10});
  GameObject& after = w.box("After", canvas, {400, 400}, {60, 60});
  GameObject& hidden = w.box("Hidden", canvas, {20, 20}, {10, 10});
  auto rt = [](GameObject& o) { return o.GetComponent<RectTransform>(); };
  auto rectOf = [&](const GameObject& o) {
    for (const UIDrawItem& it : w.ui.drawList())
      if (&it.graphic->gameObject() == &o) return it.rect;
    return Rect{};
  };
  auto sameAsFresh = [&](const char* what) {
    const std::vector<UIDrawItem> kept = w.ui.drawList();
    const std::vector<UIDrawItem> fresh = w.ui.layoutNow();
    ASSERT_EQ(kept.size(), fresh.size()) << what;
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].graphic, fresh[i].graphic) << what << ", item " << i;
      EXPECT_EQ(kept[i].rect, fresh[i].rect) << what << ", item " << i;
      EXPECT_EQ(kept[i].scale, fresh[i].scale) << what << ", item " << i;
    }
  };
  w.frame();
  hidden.SetActive(false);  // laid out once, now out of the list
  w.frame();
  const Rect leaf0 = rectOf(leaf), after0 = rectOf(after);
  const uint64_t version = w.scene.layoutVersion();

  struct Case {
    const char* what;
    std::function<void()> move;
  };
  const std::vector<Case> cases = {
      {"leaf moved", [&] { rt(leaf)->setAnchoredPosition({12, 14}); }},
      {"child scaled", [&] { child.transform.setLocalScale(glm::vec3(1.5f)); }},
      {"leaf then its ancestor", [&] {
         rt(leaf)->setSizeDelta({20, 8});
         rt(panel)->setAnchoredPosition({220, 310});
       }},
      {"ancestor then its leaf", [&] {
         panel.transform.setLocalScale(glm::vec3(0.5f, 2.f, 1.f));
         rt(leaf)->setPivot({0.f, 1.f});
       }},
      {"canvas root scaled", [&] { canvas.transform.setLocalScale(glm::vec3(2.f)); }},
      {"a hidden object moved", [&] { rt(hidden)->setAnchoredPosition({30, 30}); }},
  };
  for (const Case& c : cases) {
    c.move();
    w.frame();
    sameAsFresh(c.what);
  }
  // Moves alone never took the whole layout, and they showed; the sibling after them did not move.
  EXPECT_EQ(w.scene.layoutVersion(), version);
  EXPECT_NE(rectOf(leaf), leaf0);
  EXPECT_EQ(rectOf(after), after0);
  // The hidden object, shown after its move, is drawn where it now is.
  hidden.SetActive(true);
  w.frame();
  sameAsFresh("hidden shown");
  EXPECT_EQ(rectOf(hidden).center(), glm::vec2(30, 30));
}

// Changes of parents, children and components reach the kept layout when they touch a tree it
// walked, and only then leave it alone.
TEST(UISystem, TreeChangesInsideTheCanvasesReachTheKeptLayout) {
  World w;
  GameObject& canvas = w.scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = w.box("Panel", canvas, {200, 300}, {200, 200});
  w.box("A", panel, {10, 10}, {10, 10});
  GameObject& b = w.box("B", panel, {30, 30}, {10, 10});
  GameObject& world = w.scene.CreateObject("World");  // no UI anywhere under it
  GameObject& loose = w.box("Loose", world, {50, 50}, {10, 10});
  auto names = [&] {
    std::string n;
    for (const UIDrawItem& it : w.ui.drawList()) n += it.graphic->gameObject().name + " ";
    const std::vector<UIDrawItem> fresh = w.ui.layoutNow();
    EXPECT_EQ(w.ui.drawList().size(), fresh.size());
    return n;
  };
  EXPECT_EQ(names(), "Panel A B ");
  const uint64_t version = w.scene.layoutVersion();
  w.scene.CreateObject("Prop").transform.SetParent(&world.transform);
  loose.transform.SetParent(nullptr);
  world.AddComponent<Receiver>();
  EXPECT_EQ(w.scene.layoutVersion(), version);  // nothing the layout walked
  EXPECT_EQ(names(), "Panel A B ");

  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"Panel A B Loose ", [&] { loose.transform.SetParent(&panel.transform, false); }},
      {"Panel B A Loose ", [&] { b.transform.SetSiblingIndex(0); }},
      {"Panel B A Loose Loose ", [&] { loose.AddComponent<Image>(); }},
      {"Panel A Loose Loose ", [&] { b.transform.SetParent(&world.transform); }},
      {"Loose Loose ", [&] { canvas.GetComponent<Canvas>()->setEnabled(false), loose.transform.SetParent(nullptr, false),
                             loose.AddComponent<Canvas>(); }},
  };
  for (const auto& [want, step] : steps) {
    step();
    EXPECT_EQ(names(), want);
  }
}
