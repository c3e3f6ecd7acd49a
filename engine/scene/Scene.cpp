// The scene's objects and templates: creation and lookup.
#include "engine/scene/Scene.h"

namespace eng {

Scene::Scene(SlotTable& slots, Time& time) : slots_(slots), time_(time) {}

Scene::~Scene() {
  // Destroying a routine also destroys the locals in its coroutine frame, so it is done while the
  // objects they may refer to still exist.
  routines_.clear();
  for (auto& o : objects_)
    if (o) {
      // The slot table belongs to the Engine, so slots must be handed back. Release raises the
      // generation, and any Ref still held tests false.
      slots_.release(o->id_);
      for (auto& c : o->components_) slots_.release(c->id_);
    }
  for (auto& o : templates_) {
    slots_.release(o->id_);
    for (auto& c : o->components_) slots_.release(c->id_);
  }
}

GameObject& Scene::newObject(std::string_view name, bool isTemplate, std::string_view suffix) {
  std::unique_ptr<GameObject> o;
  if (!spareObjects_.empty()) {
    o = std::move(spareObjects_.back());
    spareObjects_.pop_back();
    // Assigning into the spare's string reuses the buffer it kept.
    o->name.assign(name);
  } else {
    std::string n;
    // Leaves room for the suffix appended below: a 5-letter name with a 7-letter suffix reserves
    // 12, so the append need not allocate again.
    n.reserve(name.size() + suffix.size());
    n.assign(name);
    o = std::make_unique<GameObject>(*this, std::move(n));
  }
  o->name.append(suffix);
  o->slots_ = &slots_;
  // Spares hold no slot, so a reused object gets a fresh handle and Refs to its former self stay
  // dead.
  o->id_ = slots_.allocate(o.get());
  o->serial_ = nextObjectSerial_++;
  o->isTemplate_ = isTemplate;
  o->activeInHierarchy_ = !isTemplate;
  GameObject& ref = *o;
  auto& list = isTemplate ? templates_ : objects_;
  // Taken before the push, so index_ equals the object's position in its list.
  o->index_ = list.size();
  list.push_back(std::move(o));
  return ref;
}

GameObject& Scene::CreateObject(const std::string& name, Transform* parent) {
  // Children of templates live with the template.
  GameObject& o = newObject(name, parent && parent->gameObject().isTemplate_);
  if (parent) o.transform.SetParent(parent, false);
  if (loading_) {
    o.deferAwake_ = true;
    loadBatch_.push_back(&o);
  }
  return o;
}

void Scene::retireObject(std::unique_ptr<GameObject> o) {
  constexpr size_t kMaxSpare = 1024;
  // Components go first, as the object's destructor would have them.
  o->components_.clear();
  // Past the bound, the object is simply freed when o goes out of scope.
  if (spareObjects_.size() >= kMaxSpare) return;
  // Built anew in place, so that nothing of the old object's state is left; only the buffers stay.
  std::string name = std::move(o->name);
  std::string tag = std::move(o->tag);
  std::vector<Transform*> children = std::move(o->transform.children_);
  std::vector<std::unique_ptr<Component>> components = std::move(o->components_);
  // Clearing keeps the capacity. The children must be cleared because the vector still holds the
  // old object's pointers.
  name.clear();
  children.clear();
  // Ownership is let go while the object is destroyed and rebuilt at the same address; the spare
  // list takes it back at the end.
  GameObject* p = o.release();
  std::destroy_at(p);
  std::construct_at(p, *this, std::move(name));
  // Copies the new object's default tag into the old buffer, which then replaces the new string,
  // so the value is fresh and the capacity is kept.
  tag.assign(p->tag);
  p->tag = std::move(tag);
  p->transform.children_ = std::move(children);
  p->components_ = std::move(components);
  spareObjects_.emplace_back(p);
}

GameObject& Scene::CreateTemplate(const std::string& name) { return newObject(name, true); }

GameObject* Scene::FindTemplate(const std::string& name) const {
  // Only roots are matched, and the oldest wins when names repeat.
  for (const auto& t : templates_)
    if (!t->transform.parent() && t->name == name) return t.get();
  return nullptr;
}

void Scene::reindex(std::vector<std::unique_ptr<GameObject>>& list, size_t from) {
  for (size_t i = from; i < list.size(); ++i) list[i]->index_ = i;
}

void Scene::compactObjects() {
  if (!objectHoles_) return;
  objectHoles_ = false;
  auto first = std::find(objects_.begin(), objects_.end(), nullptr);
  // Objects before the first hole keep their index, so renumbering starts there. [A, null, B,
  // null, C] becomes [A, B, C], with only B and C renumbered, to 1 and 2.
  const size_t from = static_cast<size_t>(first - objects_.begin());
  objects_.erase(std::remove(first, objects_.end(), nullptr), objects_.end());
  reindex(objects_, from);
}

// The object's own flag and tag before its handle, which lives elsewhere in memory.
GameObject* Scene::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (o && o->activeInHierarchy_ && o->tag == tag && o->alive()) return o.get();
  return nullptr;
}

void Scene::FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const {
  // Earlier contents are dropped, whereas FindObjectsOfType appends.
  out.clear();
  for (const auto& o : objects_)
    if (o && o->activeInHierarchy_ && o->tag == tag && o->alive()) out.push_back(o.get());
}

GameObject* Scene::Find(const std::string& path) const {
  const size_t slash = path.find('/');
  // For "Ship/Hull/Gun" the root is "Ship" and the rest is "Hull/Gun". Without a slash, npos makes
  // the whole path the root.
  const std::string_view root = std::string_view(path).substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || !o->alive() || o->transform.parent() || o->name != root) continue;
    if (slash == std::string::npos) return o.get();
    // If the rest of the path is not found here, the search goes on to the next root of the same
    // name.
    if (Transform* t = o->transform.Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

// Counted by a walk because objects_ may also hold nulls and objects no longer alive.
size_t Scene::objectCount() const {
  size_t n = 0;
  for (const auto& o : objects_)
    if (o && o->alive()) ++n;
  return n;
}

}  // namespace eng
