#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <unordered_set>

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

// ---- GameObject and Component pieces that need the Scene ----

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), transform(this), scene_(&scene) {}
GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
  assert(scene_->engine && "scene has no engine");
  return *scene_->engine;
}
bool GameObject::alive() const { return slots_->valid(id_); }
Ref<GameObject> GameObject::ref() { return Ref<GameObject>(this, slots_, id_); }
void GameObject::SetActive(bool a) { scene_->setActive(*this, a); }

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
  Component& ref = *c;
  components_.push_back(std::move(c));
  scene_->registerComponent(*this, ref);
  return ref;
}

std::string GameObject::path() const {
  std::string p = name;
  for (Transform* t = transform.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}

void GameObject::refreshActiveInHierarchy() {
  Transform* p = transform.parent();
  activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_) && !isTemplate_;
  for (Transform* c : transform.children()) c->gameObject().refreshActiveInHierarchy();
}

Transform& Component::transform() const { return object_->transform; }
Engine& Component::engine() const { return object_->engine(); }
Scene& Component::scene() const { return object_->scene(); }
bool Component::alive() const { return object_ && object_->slots().valid(id_); }
bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy() && alive(); }
void Component::setEnabled(bool e) {
  if (object_)
    object_->scene().setComponentEnabled(*this, e);
  else
    enabled_ = e;
}
void Component::Invoke(const std::string& m, double delay) { scene().invoke(*this, m, delay, -1); }
void Component::InvokeRepeating(const std::string& m, double first, double rate) {
  scene().invoke(*this, m, first, rate);
}
void Component::CancelInvoke(const std::string& m) { scene().cancelInvoke(*this, &m); }
void Component::CancelInvoke() { scene().cancelInvoke(*this, nullptr); }
bool Component::IsInvoking(const std::string& m) const { return scene().isInvoking(*this, m); }
bool Component::Call(const std::string& m, const MethodArg& arg) {
  const MethodEntry* e = scene().methodsOf(*this).find(m);
  if (!e) return false;
  if (e->call)
    e->call(*this, arg);
  else
    scene().startRoutine(*this, e->routine(*this), m);
  return true;
}
void Component::StartCoroutine(const std::string& name) {
  const MethodEntry* e = scene().methodsOf(*this).find(name);
  assert(e && e->routine && "no routine of that name");
  if (e && e->routine) scene().startRoutine(*this, e->routine(*this), name);
}
void Component::StartCoroutine(Routine r, const std::string& name) { scene().startRoutine(*this, std::move(r), name); }
void Component::StopCoroutine(const std::string& name) { scene().stopRoutines(*this, &name); }
void Component::StopAllCoroutines() { scene().stopRoutines(*this, nullptr); }

// ---- Scene ----

Scene::Scene(SlotTable& slots, Time& time) : slots_(slots), time_(time) {}

Scene::~Scene() {
  routines_.clear();
  for (auto& o : objects_)
    if (o) {
      slots_.release(o->id_);
      for (auto& c : o->components_) slots_.release(c->id_);
    }
  for (auto& o : templates_) {
    slots_.release(o->id_);
    for (auto& c : o->components_) slots_.release(c->id_);
  }
}

GameObject& Scene::newObject(const std::string& name, bool isTemplate) {
  auto o = std::make_unique<GameObject>(*this, name);
  o->slots_ = &slots_;
  o->id_ = slots_.allocate(o.get());
  o->isTemplate_ = isTemplate;
  o->activeInHierarchy_ = !isTemplate;
  GameObject& ref = *o;
  (isTemplate ? templates_ : objects_).push_back(std::move(o));
  return ref;
}

GameObject& Scene::CreateObject(const std::string& name, Transform* parent) {
  GameObject& o = newObject(name, parent && parent->gameObject().isTemplate_);
  if (parent) {
    o.transform.SetParent(parent, false);
    if (parent->gameObject().isTemplate_) {
      // Children of templates live with the template.
      auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &o; });
      if (it != objects_.end()) {
        templates_.push_back(std::move(*it));
        objects_.erase(it);
      }
    }
  }
  if (loading_) {
    o.deferAwake_ = true;
    loadBatch_.push_back(&o);
  }
  return o;
}

GameObject& Scene::CreateTemplate(const std::string& name) { return newObject(name, true); }

GameObject* Scene::FindTemplate(const std::string& name) const {
  for (const auto& t : templates_)
    if (!t->transform.parent() && t->name == name) return t.get();
  return nullptr;
}

void Scene::registerComponent(GameObject& o, Component& c) {
  c.object_ = &o;
  c.id_ = slots_.allocate(&c);
  if (o.isTemplate_) return;
  behaviours_.push_back(&c);
  if (!o.deferAwake_ && o.activeInHierarchy_) {
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && o.activeInHierarchy_ && c.alive()) callEnable(c);
  }
}

void Scene::callEnable(Component& c) {
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  c.OnEnable();
}

void Scene::callDisable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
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

void Scene::copyTree(const GameObject& src, GameObject& dst,
                     std::vector<std::pair<const GameObject*, GameObject*>>& map) {
  map.emplace_back(&src, &dst);
  dst.tag = src.tag;
  dst.layer = src.layer;
  dst.activeSelf_ = src.activeSelf_;
  dst.transform.localPosition = src.transform.localPosition;
  dst.transform.localRotation = src.transform.localRotation;
  dst.transform.localScale = src.transform.localScale;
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
  std::vector<std::pair<const GameObject*, GameObject*>> map;
  GameObject& root = newObject(original.name + "(Clone)", false);
  root.deferAwake_ = true;
  if (parent) root.transform.SetParent(parent, false);
  copyTree(original, root, map);
  // Active flags first, so components are registered into a settled hierarchy.
  for (auto& [s, d] : map) d->refreshActiveInHierarchy();
  for (auto& [s, d] : map)
    for (const auto& c : s->components_) d->addComponent(c->clone());
  RemapFields remap(map);
  for (auto& [s, d] : map)
    for (const auto& c : d->components_) c->fields(remap);
  if (loading_) {
    for (auto& [s, d] : map) loadBatch_.push_back(d);
  } else {
    wakeTree(root);
  }
  return root;
}

void Scene::setActive(GameObject& o, bool active) {
  if (o.activeSelf_ == active) return;
  const bool was = o.activeInHierarchy_;
  o.activeSelf_ = active;
  o.refreshActiveInHierarchy();
  if (was != o.activeInHierarchy_) propagateActive(o, was);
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

void Scene::markDestroyed(GameObject& o) {
  if (o.destroyQueued_) return;
  o.destroyQueued_ = true;
  slots_.kill(o.id_);
  for (auto& c : o.components_) slots_.kill(c->id_);
  for (Transform* c : o.transform.children()) markDestroyed(c->gameObject());
}

void Scene::Destroy(GameObject& o) {
  if (o.destroyQueued_ || o.isTemplate_) return;
  markDestroyed(o);
  destroyQueue_.push_back(&o);
}

void Scene::Destroy(GameObject& o, double delay) {
  if (delay <= 0) return Destroy(o);
  delayedDestroys_.push_back({o.ref(), time_.time + delay});
}

void Scene::Destroy(Component& c) {
  if (!c.alive()) return;
  slots_.kill(c.id_);
  componentDestroyQueue_.push_back(&c);
}

void Scene::DontDestroyOnLoad(GameObject& o) {
  GameObject* root = &o;
  while (root->transform.parent()) root = &root->transform.parent()->gameObject();
  root->dontDestroyOnLoad_ = true;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (o && o->alive() && o->activeInHierarchy_ && o->tag == tag) return o.get();
  return nullptr;
}

void Scene::FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const {
  out.clear();
  for (const auto& o : objects_)
    if (o && o->alive() && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
}

GameObject* Scene::Find(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string root = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || !o->alive() || o->transform.parent() || o->name != root) continue;
    if (slash == std::string::npos) return o.get();
    if (Transform* t = o->transform.Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

size_t Scene::objectCount() const {
  size_t n = 0;
  for (const auto& o : objects_)
    if (o && o->alive()) ++n;
  return n;
}

// ---- Scene loading ----

void Scene::registerScene(const std::string& name, Builder b) { builders_[name] = std::move(b); }

void Scene::LoadScene(const std::string& name) {
  pendingLoad_ = name;
  hasPendingLoad_ = true;
}

void Scene::beginLoad() {
  ++loading_;
  loadMarks_.push_back({objects_.size(), templates_.size()});
}

void Scene::endLoad() {
  loadMarks_.pop_back();
  if (--loading_ > 0) return;
  std::vector<GameObject*> batch;
  batch.swap(loadBatch_);
  for (GameObject* o : batch)
    if (o->alive()) wake(*o);
}

void Scene::abortLoad() {
  assert(loading_ > 0 && "abortLoad without beginLoad");
  const LoadMark m = loadMarks_.back();
  std::unordered_set<const GameObject*> gone;
  for (size_t i = m.objects; i < objects_.size(); ++i)
    if (objects_[i]) gone.insert(objects_[i].get());
  for (size_t i = m.templates; i < templates_.size(); ++i) gone.insert(templates_[i].get());
  for (const GameObject* o : gone) {
    Transform* p = o->transform.parent();
    if (p && !gone.count(&p->gameObject())) const_cast<GameObject*>(o)->transform.detach();
    for (const auto& c : o->components_) slots_.release(c->id_);
    slots_.release(o->id_);
  }
  std::erase_if(behaviours_, [&](Component* c) { return c && gone.count(c->object_); });
  std::erase_if(loadBatch_, [&](GameObject* o) { return gone.count(o) > 0; });
  std::erase_if(objects_, [&](const auto& o) { return o && gone.count(o.get()); });
  std::erase_if(templates_, [&](const auto& o) { return gone.count(o.get()) > 0; });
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
  endLoad();
  return ok;
}

// ---- Frame phases ----

void Scene::runPendingStarts() {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Component* c = behaviours_[i];
    if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Scene::fixedUpdate() {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
  }
}

void Scene::update() {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Scene::lateUpdate() {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
}

const Methods& Scene::methodsOf(const Component& c) {
  auto key = std::type_index(typeid(c));
  auto it = methodTables_.find(key);
  if (it != methodTables_.end()) return it->second;
  Methods m;
  const_cast<Component&>(c).methods(m);
  return methodTables_.emplace(key, std::move(m)).first->second;
}

void Scene::invoke(Component& c, const std::string& method, double delay, double rate) {
  assert(methodsOf(c).find(method) && "Invoke of an operation the component does not list");
  invokes_.push_back({c.ref(), method, time_.time + std::max(0.0, delay), rate, invokeSeq_++});
}

void Scene::cancelInvoke(const Component& c, const std::string* method) {
  for (auto& p : invokes_)
    if (p.target.raw() == &c && p.target && (!method || p.method == *method)) p.target.reset();
}

bool Scene::isInvoking(const Component& c, const std::string& method) const {
  for (const auto& p : invokes_)
    if (p.target.raw() == &c && p.target && p.method == method) return true;
  return false;
}

void Scene::runInvokes() {
  // Due calls in the order of their due time, then of scheduling.
  for (;;) {
    PendingInvoke* next = nullptr;
    for (auto& p : invokes_)
      if (p.target && p.due <= time_.time + 1e-9 && (!next || p.due < next->due || (p.due == next->due && p.seq < next->seq)))
        next = &p;
    if (!next) break;
    Ref<Component> target = next->target;
    const std::string method = next->method;
    if (next->rate >= 0) {
      next->due += std::max(next->rate, 1e-6);
      next->seq = invokeSeq_++;
      // A repeat that has fallen behind runs once per frame, not in a burst.
      if (next->due <= time_.time) next->due = time_.time + std::max(next->rate, 1e-6);
    } else {
      next->target.reset();
    }
    if (target) {
      const MethodEntry* e = methodsOf(*target).find(method);
      if (e && e->call) e->call(*target, MethodArg{});
    }
  }
  std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.target; });
}

void Scene::scheduleRoutineWait(RoutineSlot& s) {
  const RoutineWait& w = s.routine.wait();
  s.kind = w.kind;
  s.suspendFrame = time_.frameCount;
  s.resumeAt = w.kind == RoutineWait::Scaled ? time_.time + w.seconds
               : w.kind == RoutineWait::Realtime ? time_.unscaledTime + w.seconds
                                                  : 0;
}

void Scene::startRoutine(Component& c, Routine r, const std::string& name) {
  if (r.done() || !c.alive()) return;
  routines_.push_back({c.ref(), name, std::move(r), RoutineWait::Frame, 0, 0, false});
  resumeRoutine(routines_.size() - 1);
}

// Runs the routine at index i to its next wait; it may start or stop routines meanwhile.
void Scene::resumeRoutine(size_t i) {
  Routine r = std::move(routines_[i].routine);
  r.resume();
  // The vector may have grown: find the slot again by index.
  RoutineSlot& s = routines_[i];
  s.routine = std::move(r);
  if (s.stopped) {
    s.routine = Routine();
  } else if (!s.routine.done()) {
    scheduleRoutineWait(s);
  }
}

void Scene::stopRoutines(const Component& c, const std::string* name) {
  for (auto& s : routines_)
    if (s.owner.raw() == &c && (!name || s.name == *name)) {
      s.stopped = true;
      if (!s.routine.valid()) continue;  // the running one: its frame is freed after it suspends
      s.routine = Routine();
    }
}

size_t Scene::routineCount() const {
  size_t n = 0;
  for (const auto& s : routines_)
    if (!s.stopped && !s.routine.done() && s.owner) ++n;
  return n;
}

void Scene::runRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineSlot* s = &routines_[i];
    if (s->stopped || s->routine.done()) continue;
    // A routine ends with its object, and stops while the object is switched off.
    if (!s->owner || !s->owner->gameObject().activeInHierarchy()) {
      s->stopped = true;
      s->routine = Routine();
      continue;
    }
    bool due = false;
    switch (s->kind) {
      case RoutineWait::Frame: due = time_.frameCount > s->suspendFrame; break;
      case RoutineWait::Scaled: due = time_.time + 1e-9 >= s->resumeAt; break;
      case RoutineWait::Realtime: due = time_.unscaledTime + 1e-9 >= s->resumeAt; break;
    }
    if (!due) continue;
    resumeRoutine(i);
  }
  std::erase_if(routines_, [](const RoutineSlot& s) { return s.stopped || s.routine.done(); });
}

void Scene::finalizeDestroy(GameObject& o) {
  // Children first, so a parent's OnDestroy sees its children gone.
  while (!o.transform.children().empty()) {
    GameObject& c = o.transform.children().back()->gameObject();
    finalizeDestroy(c);
  }
  for (auto& c : o.components_) {
    if (o.activeInHierarchy_) callDisable(*c);
    if (c->awoken_) c->OnDestroy();
  }
  o.transform.detach();
  for (auto& c : o.components_) {
    auto it = std::find(behaviours_.begin(), behaviours_.end(), c.get());
    if (it != behaviours_.end()) *it = nullptr;
    slots_.release(c->id_);
  }
  slots_.release(o.id_);
  for (auto& p : objects_)
    if (p.get() == &o) {
      p.reset();
      break;
    }
}

void Scene::drainDestroys() {
  // OnDestroy may destroy more: drain until quiet.
  while (!destroyQueue_.empty()) {
    std::vector<GameObject*> q;
    q.swap(destroyQueue_);
    finalizeQueue(q);
  }
  std::erase_if(objects_, [](const auto& o) { return o == nullptr; });
  std::erase(behaviours_, nullptr);
}

void Scene::finalizeQueue(std::vector<GameObject*>& q) {
  // Only the topmost queued objects: their children go with them.
  std::erase_if(q, [&](GameObject* o) {
    for (Transform* p = o->transform.parent(); p; p = p->parent())
      if (p->gameObject().destroyQueued_) return true;
    return false;
  });
  for (GameObject* o : q) finalizeDestroy(*o);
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
  while (!componentDestroyQueue_.empty()) {
    std::vector<Component*> q;
    q.swap(componentDestroyQueue_);
    for (Component* c : q) {
      GameObject& o = *c->object_;
      if (o.destroyQueued_) continue;
      if (o.activeInHierarchy_) callDisable(*c);
      if (c->awoken_) c->OnDestroy();
      auto it = std::find(behaviours_.begin(), behaviours_.end(), c);
      if (it != behaviours_.end()) *it = nullptr;
      auto& cs = o.components_;
      for (auto ci = cs.begin(); ci != cs.end(); ++ci)
        if (ci->get() == c) {
          slots_.release(c->id_);
          cs.erase(ci);
          break;
        }
    }
  }
  drainDestroys();
  if (hasPendingLoad_) {
    hasPendingLoad_ = false;
    const std::string name = pendingLoad_;
    if (!LoadSceneNow(name)) std::fprintf(stderr, "LoadScene: no scene named \"%s\"\n", name.c_str());
  }
}

}  // namespace eng
