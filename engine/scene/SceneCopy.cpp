// Instantiate: copying an object tree with its components and fields.
#include <algorithm>
#include <string_view>

#include "engine/scene/Scene.h"

namespace eng {

namespace {

// Points references that lead into a copied tree at the copy.
class RemapFields final : public Fields {
 public:
  using Map = std::vector<std::pair<const GameObject*, GameObject*>>;
  // A large tree (a world) is looked up in a copy of the map sorted by source; sorted keeps its
  // buffer between copies.
  RemapFields(const Map& m, Map& sorted) : map_(m), sorted_(sorted) {
    sorted_.clear();
    if (m.size() <= kLinear) return;
    sorted_.assign(m.begin(), m.end());
    std::sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  void object(const char*, Ref<GameObject>& r, const FieldLimits&) override {
    if (!r) return;
    if (GameObject* dst = find(r.raw())) r = dst->ref();
  }
  void component(const char*, ComponentRefAccess& a, const FieldLimits&) override {
    Component* c = a.get();
    if (!c) return;
    const GameObject* s = &c->gameObject();
    GameObject* d = find(s);
    if (!d) return;
    // Same type, same rank among the components of that type.
    int rank = 0;
    for (const auto& sc : s->components()) {
      if (sc.get() == c) break;
      if (std::string_view(sc->typeName()) == c->typeName()) ++rank;
    }
    for (const auto& dc : d->components())
      if (std::string_view(dc->typeName()) == c->typeName() && rank-- == 0) {
        a.set(dc.get());
        return;
      }
  }
  void list(const char*, ListAccess& l, const FieldLimits&) override {
    if (l.plain()) return;
    for (size_t i = 0; i < l.size(); ++i) l.element(i, *this);
  }
  void record(const char*, RecordAccess& r, const FieldLimits&) override { r.visit(*this); }
  bool checks() const override { return false; }

 private:
  static constexpr size_t kLinear = 32;
  GameObject* find(const GameObject* p) const {
    if (map_.size() <= kLinear) {
      for (const auto& [s, d] : map_)
        if (s == p) return d;
      return nullptr;
    }
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), p, [](const auto& e, const GameObject* k) { return e.first < k; });
    return it != sorted_.end() && it->first == p ? it->second : nullptr;
  }
  const Map& map_;
  Map& sorted_;
};

}  // namespace

void Scene::copyTree(const GameObject& src, GameObject& dst,
                     std::vector<std::pair<const GameObject*, GameObject*>>& map) {
  map.emplace_back(&src, &dst);
  dst.tag = src.tag;
  dst.layer = src.layer;
  dst.activeSelf_ = src.activeSelf_;
  dst.transform.setLocalPosition(src.transform.localPosition());
  dst.transform.setLocalRotation(src.transform.localRotation());
  dst.transform.setLocalScale(src.transform.localScale());
  dst.transform.children_.reserve(src.transform.children().size());
  for (Transform* c : src.transform.children()) {
    GameObject& d = newObject(c->gameObject().name, false);
    d.deferAwake_ = true;
    d.transform.SetParent(&dst.transform, false);
    copyTree(c->gameObject(), d, map);
  }
}

GameObject& Scene::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  GameObject& root = Instantiate(original, parent);
  root.transform.setPosition(position);
  root.transform.setRotation(rotation);
  return root;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  // The copy's source-to-copy map reuses the scene's buffer (taken, so a copy made from a
  // component's copy constructor would get a fresh one).
  std::vector<std::pair<const GameObject*, GameObject*>> map = std::move(copyMap_);
  map.clear();
  GameObject& root = newObject(original.name, false, "(Clone)");
  root.deferAwake_ = true;
  if (parent) root.transform.SetParent(parent, false);
  copyTree(original, root, map);
  // Active flags first, so components are registered into a settled hierarchy. The root's
  // refresh reaches the whole copy.
  root.refreshActiveInHierarchy();
  for (auto& [s, d] : map) {
    d->components_.reserve(s->components_.size());
    for (const auto& c : s->components_) d->addComponent(c->clone(&componentPool_));
  }
  RemapFields remap(map, copyIndex_);
  for (auto& [s, d] : map)
    for (const auto& c : d->components_) c->fields(remap);
  if (loading_)
    for (auto& [s, d] : map) loadBatch_.push_back(d);
  // Given back before waking: Awake and OnEnable may copy more trees.
  copyMap_ = std::move(map);
  if (!loading_) wakeTree(root);
  return root;
}

}  // namespace eng
