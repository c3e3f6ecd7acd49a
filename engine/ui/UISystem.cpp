/*
 * Turns the canvas trees into a back-to-front draw list and routes pointer clicks through that
 * same list. A whole layout for the kept list appends a record for each object walked, so a later
 * move can rewrite just that subtree's slice of items. When the records do not fit any more,
 * everything is laid out again. The hit test brings the list up to date first, then the click
 * climbs from the graphic hit to its button or toggle. A frame handles the pointer before the path
 * presses.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace eng {

namespace {
bool clickComponent(Component& c, std::string* why) {
  if (auto* b = dynamic_cast<Button*>(&c)) return b->click(why);
  if (auto* t = dynamic_cast<Toggle*>(&c)) return t->click(why);
  return false;
}
}  // namespace

void UISystem::visit(GameObject& obj, const Rect& rect, const UIMap& map, const Canvas& canvas,
                     std::vector<UIDrawItem>& out, const Rect* parentRect, const UIMap* parentMap) {
  // From now on its activity, scale and enabled flags move the layout version.
  obj.transform.markInLayout();
  uint32_t at = 0;
  if (record_ != Record::None) {
    if (record_ == Record::Append) {
      at = static_cast<uint32_t>(nodes_.size());
      nodes_.emplace_back();
      // Lets relayoutMoves get from a moved transform to its record. A slot can outlive the layout
      // that gave it, which is why the record's own transform is compared there.
      obj.transform.setLayoutSlot(at);
    } else {
      at = cursor_++;
      // A rewrite must meet the recorded objects in the recorded order. On any other object the
      // walk stops and relayoutMoves gives up.
      if (at >= nodes_.size() || nodes_[at].t != &obj.transform) {
        mismatch_ = true;
        return;
      }
    }
    Node& n = nodes_[at];
    n.t = &obj.transform;
    n.root = !parentRect;
    if (parentRect) {
      n.parentRect = *parentRect;
      n.parentMap = *parentMap;
    }
    n.canvas = &canvas;
    // In a rewrite, out is the scratch list, which starts empty: with itemBase_ 40, an object
    // reached after 3 items begins at 43. In a whole layout the base is 0.
    n.begin = itemBase_ + static_cast<uint32_t>(out.size());
  }
  // An object's own graphics go in before its children's, so children are drawn over them and are
  // hit first.
  for (const auto& c : obj.components())
    if (auto* g = GameObject::As<Graphic>(c.get()); g && g->enabled())
      out.push_back({g, map.apply(rect), map.scale, &canvas});
  for (Transform* t : obj.transform.children()) {
    GameObject& child = t->gameObject();
    if (!child.activeInHierarchy() || !child.alive()) continue;
    visitChild(child, rect, map, canvas, out);
  }
  if (record_ != Record::None) {
    // Looked up again by index, because walking the children may have grown nodes_ and moved its
    // records.
    Node& n = nodes_[at];
    n.end = itemBase_ + static_cast<uint32_t>(out.size());
    n.last = record_ == Record::Append ? static_cast<uint32_t>(nodes_.size()) : cursor_;
  }
}

void UISystem::visitChild(GameObject& child, const Rect& parentRect, const UIMap& parentMap, const Canvas& canvas,
                          std::vector<UIDrawItem>& out) {
  const RectTransform* rt = child.GetComponent<RectTransform>();
  glm::vec2 pivot;
  // Without a RectTransform the child takes its parent's rectangle unchanged and scales about the
  // centre of it.
  const Rect r = rt ? rt->layoutRect(parentRect, pivot) : parentRect;
  if (!rt) pivot = parentRect.center();
  visit(child, r, parentMap.scaledAbout(pivot, glm::vec2(child.transform.localScale())), canvas, out, &parentRect,
        &parentMap);
}

bool UISystem::relayoutMoves() {
  // The structure is as last laid out (the key holds), so a subtree walked again yields as many
  // items and records as before, in the same places, from the same arithmetic.
  for (const Transform* t : scene_.layoutMoves()) {
    const uint32_t slot = t->layoutSlot();
    // Not walked by the last layout: not drawn, so its rectangle is nobody's input.
    if (slot >= nodes_.size() || nodes_[slot].t != t) continue;
    // A copy, because the walk writes over this record while the old begin, end and last are still
    // needed for the check after it. Moves may come in any order: a parent's walk renews the
    // inputs kept for its descendants, so a child done too early is done again.
    const Node n = nodes_[slot];
    if (n.root) return false;
    scratch_.clear();
    record_ = Record::Rewrite;
    cursor_ = slot;
    itemBase_ = n.begin;
    mismatch_ = false;
    visitChild(t->gameObject(), n.parentRect, n.parentMap, *n.canvas, scratch_);
    record_ = Record::None;
    itemBase_ = 0;
    // The slice must keep its size: a record with begin 10 and end 14 takes exactly 4 items, or
    // those after it would be out of place. Earlier moves may already be patched in on failure, so
    // the caller must then lay out everything.
    if (mismatch_ || cursor_ != n.last || scratch_.size() != n.end - n.begin) return false;
    std::copy(scratch_.begin(), scratch_.end(), items_.begin() + n.begin);
  }
  return true;
}

UISystem::UISystem(Scene& scene) : scene_(scene), canvasSet_(scene.registry().track<Canvas>()) {}

UISystem::LayoutKey UISystem::currentKey() const {
  return {scene_.layoutVersion(), canvasSet_.version(), screen_};
}

const std::vector<UIDrawItem>& UISystem::drawList() {
  // Parents and components changed outside the trees a layout walked leave the layout as it is
  // (inside them, they move the layout version), unless they made other canvases roots.
  refreshRoots();
  // Taken before the walk, so a version that changes during the layout differs from the stored key
  // and the next call lays out again.
  const LayoutKey key = currentKey();
  std::vector<const Transform*>& moves = scene_.layoutMoves();
  // The patch is tried last, since it relies on records that hold only while the key and the roots
  // are unchanged.
  if (built_ && key == key_ && !rootsMoved_ && (moves.empty() || relayoutMoves())) {
    moves.clear();
    return items_;
  }
  moves.clear();
  rootsMoved_ = false;
  items_.clear();
  nodes_.clear();
  record_ = Record::Append;
  layout(items_);
  record_ = Record::None;
  built_ = true;
  key_ = key;
  return items_;
}

// Walks with recording off, so the kept items and records stay untouched. It leaves rootsMoved_
// set, so a root change found here still makes the next drawList lay out afresh.
std::vector<UIDrawItem> UISystem::layoutNow() {
  refreshRoots();
  std::vector<UIDrawItem> out;
  layout(out);
  return out;
}

void UISystem::refreshRoots() {
  // Roots only: a canvas inside another canvas's tree is drawn with that tree. Found again only
  // when components or parents changed; the objects that hold a canvas come from the registry,
  // so the test needs no look at other components.
  if (scene_.registry().membersVersion() == seenMembers_ && canvasSet_.version() == seenCanvases_ &&
      scene_.hierarchyVersion() == seenHierarchy_)
    return;
  seenMembers_ = scene_.registry().membersVersion();
  seenCanvases_ = canvasSet_.version();
  seenHierarchy_ = scene_.hierarchyVersion();
  found_.clear();
  holders_.clear();
  scene_.registry().forEachOfType(typeid(Canvas), &IsA<Canvas>,
                                  [&](Component* c) { holders_.push_back(&c->gameObject()); });
  // Sorted by address for the binary search on each ancestor below.
  std::sort(holders_.begin(), holders_.end());
  const GameObject* last = nullptr;
  canvasSet_.forEach([&](Component* c) {
    auto* cv = static_cast<Canvas*>(c);
    // A further canvas on the same object is skipped, or that object's tree would be walked twice.
    if (&cv->gameObject() == last) return;
    last = &cv->gameObject();
    for (const Transform* t = cv->transform().parent(); t; t = t->parent())
      if (std::binary_search(holders_.begin(), holders_.end(), &t->gameObject())) return;
    found_.push_back(cv);
  });
  if (found_ != roots_) {
    roots_.swap(found_);
    rootsMoved_ = true;
  }
}

void UISystem::layout(std::vector<UIDrawItem>& out) {
  canvases_.clear();
  for (Canvas* c : roots_)
    if (c->isActiveAndEnabled()) canvases_.push_back(c);
  // Ties in creation order: a total order, so a sort that needs no buffer does.
  const auto before = [](const Canvas* a, const Canvas* b) {
    return a->sortOrder() != b->sortOrder() ? a->sortOrder() < b->sortOrder() : a->sceneKey() < b->sceneKey();
  };
  if (!std::is_sorted(canvases_.begin(), canvases_.end(), before))
    std::sort(canvases_.begin(), canvases_.end(), before);
  for (Canvas* c : canvases_) {
    c->screenSize = screen_;
    visit(c->gameObject(), c->rootRect(), UIMap{glm::vec2(0.f), glm::vec2(c->scaleFactor())}, *c, out, nullptr, nullptr);
  }
}

Graphic* UISystem::raycast(glm::vec2 p) {
  drawList();
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->graphic->raycastTarget() && it->rect.contains(p)) return it->graphic;
  return nullptr;
}

Component* UISystem::handlerOf(Graphic* g) const {
  if (!g) return nullptr;
  for (const Transform* t = &g->transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    for (const auto& c : o.components())
      if (c->enabled() && (dynamic_cast<Button*>(c.get()) || dynamic_cast<Toggle*>(c.get()))) return c.get();
    // Tested after the object's own components, so a button on the root canvas's object still
    // counts but nothing above it does.
    if (o.GetComponent<Canvas>() && Canvas::rootOf(o) == o.GetComponent<Canvas>()) break;
  }
  return nullptr;
}

bool UISystem::press(const std::string& path, std::string* why) {
  GameObject* obj = scene_.Find(path);
  Component* target = nullptr;
  if (obj) {
    if (Button* b = obj->GetComponent<Button>())
      target = b;
    else if (Toggle* t = obj->GetComponent<Toggle>())
      target = t;
  }
  std::string reason;
  if (!obj)
    reason = "no object at that path";
  else if (!target)
    reason = "no button or toggle there";
  else if (clickComponent(*target, &reason))
    return true;
  if (why) *why = reason;
  return false;
}

const std::vector<std::string>& UISystem::beginFrame(Input& input) {
  notes_.clear();
  Graphic* hit = raycast(input.mousePosition());
  input.pointerOverUI = hit != nullptr;
  if (input.GetMouseButtonDown()) {
    Component* h = handlerOf(hit);
    // Pressing on empty space clears this, so a later release over a button clicks nothing.
    pressed_ = h ? h->ref() : Ref<Component>();
  } else if (input.GetMouseButtonUp()) {
    Component* h = handlerOf(hit);
    if (h && pressed_ && pressed_.get() == h) {
      std::string why;
      clickComponent(*h, &why);
      if (!why.empty()) notes_.push_back("click " + h->gameObject().path() + ": " + why);
    }
    pressed_.reset();
  }
  for (const std::string& path : input.buttonPresses()) {
    std::string why;
    const bool ok = press(path, &why);
    if (!ok || !why.empty()) notes_.push_back("press " + path + ": " + why);
  }
  return notes_;
}

}  // namespace eng
