#pragma once
// The UI's frame work: lays out every canvas, answers whether the pointer is over the UI, and
// delivers clicks. Plain class; the engine owns one and calls beginFrame right after
// input.beginFrame(), before any component runs.
//
// Hit test: the topmost drawn graphic with raycastTarget under the point (draw order reversed).
// Clicks: a pointer that goes down and comes up over the same button (or toggle) clicks it on
// release, if it is clickable then. The handler of a hit graphic is the nearest Button or Toggle
// on its object or an ancestor; a non-interactable one swallows the click. Then each replay
// press (input.buttonPresses(): object paths such as "Canvas/HomePanel/StartButton") clicks the
// Button or Toggle at that path; a bad path or an unclickable button is skipped with a note.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace eng {

class Scene;

// One graphic to draw, back to front.
struct UIDrawItem {
  Graphic* graphic = nullptr;   // an Image or a Text
  Rect rect;                    // laid out, in screen points (origin bottom-left)
  glm::vec2 scale{1.f};         // canvas units to screen points, local scales included (text size)
  const Canvas* canvas = nullptr;
};

class UISystem {
 public:
  explicit UISystem(Scene& scene);

  // The screen in points (the units of Input). Default 540 x 960.
  void setScreenSize(glm::vec2 points) { screen_ = points; }
  glm::vec2 screenSize() const { return screen_; }

  // Sets input.pointerOverUI, delivers the pointer's click and the replay's presses. Returns this
  // frame's notes: presses that were skipped and bindings that could not be called.
  const std::vector<std::string>& beginFrame(Input& input);

  // Every drawn graphic of every active canvas, back to front. Laid out again only when something
  // it reads may have changed (the scene's layout, hierarchy and component versions, the canvas
  // set, the screen size); shared by the renderer, which draws it after the step, and the next
  // step's hit test, which sees what was drawn.
  const std::vector<UIDrawItem>& drawList();
  // The same list laid out afresh, without the kept one: what drawList must equal (for tests).
  std::vector<UIDrawItem> layoutNow();
  // The topmost raycast target under a screen point in drawList(), or null.
  Graphic* raycast(glm::vec2 screenPoint);
  // Clicks the Button or Toggle at an object path. False, with the reason, when it is skipped;
  // true with a reason when some of its bindings could not be called.
  bool press(const std::string& path, std::string* why = nullptr);

  const std::vector<std::string>& notes() const { return notes_; }

 private:
  struct LayoutKey {
    uint64_t layout = 0, canvases = 0;
    glm::vec2 screen{0.f};
    bool operator==(const LayoutKey&) const = default;
  };
  // What the last layout worked out for one object it walked, in walk order: the inputs it was
  // laid out from and where its subtree's items and records are.
  struct Node {
    const Transform* t = nullptr;
    Rect parentRect;
    UIMap parentMap;
    const Canvas* canvas = nullptr;
    uint32_t begin = 0, end = 0;  // its subtree's items in items_
    uint32_t last = 0;            // one past its subtree's last record
    bool root = false;            // a canvas's root, laid out from the canvas
  };
  // Whether a walk records nodes: afresh (a whole layout), over the records already there (one
  // subtree again), or not at all (layoutNow).
  enum class Record : uint8_t { None, Append, Rewrite };

  LayoutKey currentKey() const;
  // Finds the root canvases again when components or parents changed; a different set sets
  // rootsMoved_.
  void refreshRoots();
  void layout(std::vector<UIDrawItem>& out);
  void visit(GameObject& obj, const Rect& rect, const UIMap& map, const Canvas& canvas, std::vector<UIDrawItem>& out,
             const Rect* parentRect, const UIMap* parentMap);
  void visitChild(GameObject& child, const Rect& parentRect, const UIMap& parentMap, const Canvas& canvas,
                  std::vector<UIDrawItem>& out);
  // Lays out again the subtrees of the scene's layout moves, in place. False when the kept
  // layout cannot be patched (a canvas's root moved, or the walk met other objects).
  bool relayoutMoves();
  Component* handlerOf(Graphic* g) const;

  Scene& scene_;
  const ComponentList& canvasSet_;  // the registry's enabled canvases, in scene order
  glm::vec2 screen_{540.f, 960.f};
  bool built_ = false;
  LayoutKey key_;
  std::vector<UIDrawItem> items_;
  std::vector<Node> nodes_;
  std::vector<UIDrawItem> scratch_;
  Record record_ = Record::None;
  uint32_t cursor_ = 0;    // the next record a Rewrite walk meets
  uint32_t itemBase_ = 0;  // where a Rewrite walk's items go in items_
  bool mismatch_ = false;  // a Rewrite walk met an object other than the record's
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> roots_;  // enabled root canvases in scene order, as last found
  std::vector<Canvas*> found_;
  bool rootsMoved_ = false;     // roots_ changed since the last whole layout
  std::vector<const GameObject*> holders_;  // objects with a canvas, sorted
  uint64_t seenMembers_ = ~uint64_t(0), seenCanvases_ = ~uint64_t(0), seenHierarchy_ = ~uint64_t(0);
  Ref<Component> pressed_;
  std::vector<std::string> notes_;
};

}  // namespace eng
