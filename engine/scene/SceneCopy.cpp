// Instantiate: copying an object tree with its components and fields.
#include <string_view>

#include "engine/scene/Scene.h"

namespace eng {

namespace {

// Points references that lead into a copied tree at the copy.
class RemapFields final : public Fields {
 public:
  explicit RemapFields(const std::vector<std::pair<const GameObject*, GameObject*>>& m) : map_(m) {}
  void object(const char*, Ref<GameObject>& r, const FieldLimits&) override {
    if (GameObject* dst = lookup(r.raw(), r)) r = dst->ref();
  }
  void component(const char*, ComponentRefAccess& a, const FieldLimits&) override {
    Component* c = a.get();
    if (!c) return;
    GameObject* src = &c->gameObject();
    for (const auto& [s, d] : map_) {
      if (s != src) continue;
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
  }
  void list(const char*, ListAccess& l, const FieldLimits&) override {
    for (size_t i = 0; i < l.size(); ++i) l.element(i, *this);
  }
  void record(const char*, RecordAccess& r, const FieldLimits&) override { r.visit(*this); }
  bool checks() const override { return false; }

 private:
  GameObject* lookup(const GameObject* p, const Ref<GameObject>& r) const {
    if (!p || !r) return nullptr;
    for (const auto& [s, d] : map_)
      if (s == p) return d;
    return nullptr;
  }
  const std::vector<std::pair<const GameObject*, GameObject*>>& map_;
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
  GameObject& root = newObject(original.name + "(Clone)", false);
  root.deferAwake_ = true;
  if (parent) root.transform.SetParent(parent, false);
  copyTree(original, root, map);
  // Active flags first, so components are registered into a settled hierarchy.
  for (auto& [s, d] : map) d->refreshActiveInHierarchy();
  for (auto& [s, d] : map) {
    d->components_.reserve(s->components_.size());
    for (const auto& c : s->components_) d->addComponent(c->clone());
  }
  RemapFields remap(map);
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
