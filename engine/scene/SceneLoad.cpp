// Scenes by name: loading (deferred or at once), aborting a load that met bad data, teardown.
#include <cassert>
#include <unordered_set>

#include "engine/scene/Scene.h"

namespace eng {

void Scene::registerScene(const std::string& name, Builder b) { builders_[name] = std::move(b); }

// Only notes the name: endFrame does the load, after the frame's destroys. A second call before
// then replaces the first.
void Scene::LoadScene(const std::string& name) {
  pendingLoad_ = name;
  hasPendingLoad_ = true;
}

// Loads nest, each with its own mark. With 10 objects at the call, whatever sits from index 10 on
// goes if this load is aborted.
void Scene::beginLoad() {
  ++loading_;
  loadMarks_.push_back({objects_.size(), templates_.size()});
}

void Scene::endLoad() {
  loadMarks_.pop_back();
  if (--loading_ > 0) return;
  std::vector<GameObject*> batch;
  // Taken out before waking, since an Awake may run a load of its own, which fills and empties
  // loadBatch_.
  batch.swap(loadBatch_);
  for (GameObject* o : batch)
    if (o->alive()) wake(*o);
}

void Scene::abortLoad() {
  assert(loading_ > 0 && "abortLoad without beginLoad");
  const LoadMark m = loadMarks_.back();
  layoutChanged();  // none of what goes may stay among the UI's moves
  std::unordered_set<const GameObject*> gone;
  for (size_t i = m.objects; i < objects_.size(); ++i)
    if (objects_[i]) gone.insert(objects_[i].get());
  for (size_t i = m.templates; i < templates_.size(); ++i) gone.insert(templates_[i].get());
  // No OnDisable or OnDestroy runs here; slots are released directly. Only links to a surviving
  // parent are cut, as those inside the set go with it.
  for (const GameObject* o : gone) {
    Transform* p = o->transform.parent();
    if (p && !gone.count(&p->gameObject())) const_cast<GameObject*>(o)->transform.detach();
    for (const auto& c : o->components_) {
      registry_.removed(*c);
      slots_.release(c->id_);
    }
    slots_.release(o->id_);
  }
  std::erase_if(loadBatch_, [&](GameObject* o) { return gone.count(o) > 0; });
  std::erase_if(objects_, [&](const auto& o) { return o && gone.count(o.get()); });
  std::erase_if(templates_, [&](const auto& o) { return gone.count(o.get()) > 0; });
  // Holes below the mark may have moved too.
  objectHoles_ = true;
  compactObjects();
  // index_ must match the position again: finalizeDestroy finds the object to retire by it.
  reindex(objects_, 0);
  reindex(templates_, 0);
  // Pops this load's mark, so abortLoad takes the place of endLoad for its beginLoad.
  endLoad();
}

void Scene::clearTemplates() {
  for (auto& t : templates_) {
    for (auto& c : t->components_) slots_.release(c->id_);
    slots_.release(t->id_);
  }
  templates_.clear();
}

void Scene::teardown() {
  hasPendingLoad_ = false;
  for (auto& o : objects_)
    if (o && o->alive() && !o->transform.parent()) Destroy(*o);
  drainDestroys();
  invokes_.clear();
  routines_.clear();
  delayedDestroys_.clear();
  clearTemplates();
}

bool Scene::LoadSceneNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) return false;
  for (auto& o : objects_)
    if (o && o->alive() && !o->transform.parent() && !o->dontDestroyOnLoad_) Destroy(*o);
  drainDestroys();
  // Templates belong to the scene data: the new load brings its own.
  clearTemplates();
  activeScene_ = name;
  time_.levelLoaded();
  beginLoad();
  const bool ok = it->second(*this);
  // Runs after a failed build too, so loading_ and the marks stay paired.
  endLoad();
  return ok;
}

}  // namespace eng
