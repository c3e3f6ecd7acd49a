// Destroy: marked at the call (handles test false), removed at the end of the frame.
#include <cstdio>

#include "engine/scene/Scene.h"

namespace eng {

void Scene::markDestroyed(GameObject& o) {
  if (o.destroyQueued_) return;
  o.destroyQueued_ = true;
  if (o.transform.inLayout()) layoutChanged();
  ++destroyVersion_;
  slots_.kill(o.id_);
  for (auto& c : o.components_) {
    slots_.kill(c->id_);
    c->killed_ = true;
  }
  // Every marked object is queued, so one that is moved out from under its parent still goes.
  destroyQueue_.push_back({&o, o.id_});
  for (Transform* c : o.transform.children()) markDestroyed(c->gameObject());
}

void Scene::Destroy(GameObject& o) {
  if (o.destroyQueued_ || o.isTemplate_) return;
  markDestroyed(o);
}

void Scene::Destroy(GameObject& o, double delay) {
  if (delay <= 0) return Destroy(o);
  delayedDestroys_.push_back({o.ref(), time_.time + delay});
}

void Scene::Destroy(Component& c) {
  if (!c.alive()) return;
  if (c.object_ && c.object_->transform.inLayout()) layoutChanged();
  ++destroyVersion_;
  slots_.kill(c.id_);
  c.killed_ = true;
  componentDestroyQueue_.push_back({&c, c.id_});
}

void Scene::DontDestroyOnLoad(GameObject& o) {
  GameObject* root = &o;
  while (root->transform.parent()) root = &root->transform.parent()->gameObject();
  root->dontDestroyOnLoad_ = true;
}

void Scene::finalizeChildren(GameObject& o) {
  while (!o.transform.children().empty()) {
    GameObject& c = o.transform.children().back()->gameObject();
    markDestroyed(c);
    finalizeDestroy(c);
  }
}

void Scene::finalizeDestroy(GameObject& o) {
  // Children first, so a parent's OnDestroy sees its children gone.
  finalizeChildren(o);
  // By index: a handler may add components to the object (they go with it).
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (o.activeInHierarchy_) callDisable(c);
    if (c.awoken_) c.OnDestroy();
  }
  // Objects parented to it by those handlers go with it too.
  finalizeChildren(o);
  o.transform.detach();
  ++hierarchyVersion_;
  for (auto& c : o.components_) {
    registry_.removed(*c);
    slots_.release(c->id_);
  }
  slots_.release(o.id_);
  retireObject(std::move(objects_[o.index_]));
  objectHoles_ = true;
}

void Scene::finalizeQueue(std::vector<QueuedObject>& q) {
  for (const QueuedObject& e : q) {
    // Already gone with an ancestor finalized earlier in this pass.
    if (!slots_.held(e.id)) continue;
    // Goes with its marked ancestor, which is queued too.
    bool underMarked = false;
    for (const Transform* p = e.obj->transform.parent(); p && !underMarked; p = p->parent())
      underMarked = p->gameObject().destroyQueued_;
    if (!underMarked) finalizeDestroy(*e.obj);
  }
}

void Scene::drainDestroys() {
  // OnDestroy may destroy more: drain until quiet.
  while (!destroyQueue_.empty()) {
    drainScratch_.swap(destroyQueue_);
    finalizeQueue(drainScratch_);
    drainScratch_.clear();
  }
  compactObjects();
}

void Scene::destroyComponents() {
  while (!componentDestroyQueue_.empty()) {
    std::vector<QueuedComponent> q;
    q.swap(componentDestroyQueue_);
    for (const QueuedComponent& e : q) {
      if (!slots_.held(e.id)) continue;  // went with its object
      Component* c = e.c;
      GameObject& o = *c->object_;
      if (o.destroyQueued_) continue;  // goes with its object
      if (o.activeInHierarchy_) callDisable(*c);
      if (c->awoken_) c->OnDestroy();
      registry_.removed(*c);
      auto& cs = o.components_;
      for (auto ci = cs.begin(); ci != cs.end(); ++ci)
        if (ci->get() == c) {
          slots_.release(c->id_);
          cs.erase(ci);
          break;
        }
    }
  }
}

void Scene::endFrame() {
  if (!delayedDestroys_.empty()) {
    for (auto& d : delayedDestroys_)
      if (d.obj && d.due <= time_.time + 1e-9) {
        Destroy(*d.obj);
        d.obj.reset();
      }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.obj; });
  }
  destroyComponents();
  drainDestroys();
  if (hasPendingLoad_) {
    hasPendingLoad_ = false;
    const std::string name = pendingLoad_;
    if (!LoadSceneNow(name)) std::fprintf(stderr, "LoadScene: no scene named \"%s\"\n", name.c_str());
  }
}

}  // namespace eng
