// The component lifecycle: waking, enabling and disabling, activation through the hierarchy, and
// the frame phases walked from the registry.
#include "engine/scene/Scene.h"

namespace eng {

void Scene::registerComponent(GameObject& o, Component& c) {
  c.object_ = &o;
  c.id_ = slots_.allocate(&c);
  if (o.isTemplate_) return;
  if (o.transform.inLayout()) layoutChanged();  // a graphic or rectangle may join a laid-out tree
  registry_.added(c);
  // Added to an object that is going (from its OnDestroy, say): it goes with it, unwoken.
  if (o.destroyQueued_) {
    ++destroyVersion_;
    slots_.kill(c.id_);
    c.killed_ = true;
    return;
  }
  if (!o.deferAwake_ && o.activeInHierarchy_) {
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && o.activeInHierarchy_ && c.alive()) callEnable(c);
  }
}

void Scene::callEnable(Component& c) {
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  registry_.enabled(c);
  c.OnEnable();
}

void Scene::callDisable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  registry_.disabled(c);
  c.OnDisable();
}

void Scene::wake(GameObject& o) {
  o.deferAwake_ = false;
  if (!o.activeInHierarchy_ || !o.alive()) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    if (c.enabled_ && o.activeInHierarchy_ && c.alive()) callEnable(c);
  }
}

void Scene::wakeTree(GameObject& o) {
  wake(o);
  for (size_t i = 0; i < o.transform.children().size(); ++i) wakeTree(o.transform.children()[i]->gameObject());
}

void Scene::setActive(GameObject& o, bool active) {
  if (o.activeSelf_ == active) return;
  const Transform* p = o.transform.parent();
  if (o.transform.inLayout() || (p && p->inLayout())) layoutChanged();
  const bool was = o.activeInHierarchy_;
  o.activeSelf_ = active;
  o.refreshActiveInHierarchy();
  if (was != o.activeInHierarchy_) propagateActive(o, was);
}

void Scene::parentChanged(GameObject& o, bool wasActive) {
  ++hierarchyVersion_;
  o.refreshActiveInHierarchy();
  if (o.isTemplate_) return;
  // Under an object that is being destroyed: destroyed with it, so nothing outlives its parent.
  const Transform* p = o.transform.parent();
  if (p && p->gameObject().destroyQueued_ && !o.destroyQueued_) {
    Destroy(o);
    return;
  }
  // Moved under an inactive parent or out from under one: OnDisable or OnEnable as for SetActive.
  if (wasActive != o.activeInHierarchy_) propagateActive(o, wasActive);
}

void Scene::propagateActive(GameObject& o, bool wasActive) {
  if (!o.alive() || o.isTemplate_) return;
  if (o.activeInHierarchy_ && !wasActive) {
    if (!o.deferAwake_) wake(o);
  } else if (!o.activeInHierarchy_ && wasActive) {
    for (size_t i = 0; i < o.components_.size(); ++i) callDisable(*o.components_[i]);
  }
  for (size_t i = 0; i < o.transform.children().size(); ++i) {
    GameObject& c = o.transform.children()[i]->gameObject();
    if (!c.activeSelf_) continue;
    propagateActive(c, wasActive);
  }
}

void Scene::setComponentEnabled(Component& c, bool e) {
  if (c.enabled_ == e) return;
  c.enabled_ = e;
  if (c.object_ && c.object_->transform.inLayout()) layoutChanged();
  if (!c.object_ || c.object_->isTemplate_ || !c.alive()) return;
  if (e && c.object_->activeInHierarchy_ && !c.object_->deferAwake_) {
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    callEnable(c);
  } else if (!e) {
    callDisable(c);
  }
}

void Scene::setDormant(Component& c, bool d) {
  if (c.dormant_ == d) return;
  c.dormant_ = d;
  if (c.enabledCalled_ && c.type_) registry_.dormancyChanged(c);
}

// ---- Frame phases ----

void Scene::runPendingStarts() {
  ComponentList& l = registry_.pendingStarts();
  if (l.empty()) return;
  // Components enabled during a Start start in the same pass.
  ComponentList::Walk walk(l, {UINT64_MAX, UINT64_MAX});
  while (Component* c = walk.next()) {
    l.remove({c->serial_, 0});
    if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    if (c->type_->phases & kPhaseStart) c->Start();
  }
}

void Scene::runPhase(Phase p, void (Component::*fn)()) {
  ComponentList& l = registry_.phase(p);
  // Components made during the walk wait for the next frame.
  ComponentList::Walk walk(l, registry_.nextKey());
  // isActiveAndEnabled() from the component's own flags where it can: a registered component's
  // handle dies only by the kills that set killed_, and it leaves the lists before its release.
  // (checkHierarchy holds every listed component to that.)
  while (Component* c = walk.next())
    if (c->started_ && c->enabled_ && !c->killed_ && c->object_->activeInHierarchy_) (c->*fn)();
}

void Scene::fixedUpdate() { runPhase(Phase::FixedUpdate, &Component::FixedUpdate); }
void Scene::update() { runPhase(Phase::Update, &Component::Update); }
void Scene::lateUpdate() { runPhase(Phase::LateUpdate, &Component::LateUpdate); }

}  // namespace eng
