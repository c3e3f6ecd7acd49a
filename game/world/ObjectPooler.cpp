#include "game/world/ObjectPooler.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

eng::Ref<ObjectPooler> ObjectPooler::SharedInstance;

eng::GameObject& ObjectPooler::make(const eng::GameObject& tmpl) {
  // Copies destroyed with an object they had been lent to are gone for good.
  std::erase_if(pooledObjects, [](const eng::Ref<eng::GameObject>& o) { return !o; });
  eng::GameObject& o = scene().Instantiate(tmpl, &transform());
  o.SetActive(false);
  pooledObjects.push_back(o.ref());
  return o;
}

void ObjectPooler::Start() {
  pooledObjects.clear();
  for (const ObjectPoolItem& item : itemsToPool)
    if (item.objectToPool)
      for (int i = 0; i < item.amountToPool; ++i) make(*item.objectToPool);
}

eng::GameObject* ObjectPooler::GetPooledObject(const std::string& tag) {
  for (auto& o : pooledObjects)
    if (o && !o->activeInHierarchy() && o->tag == tag) return o.get();
  for (const ObjectPoolItem& item : itemsToPool)
    if (item.objectToPool && item.objectToPool->tag == tag && item.shouldExpand) return &make(*item.objectToPool);
  return nullptr;
}

bool ObjectPooler::owns(const eng::GameObject& o) const {
  for (const auto& p : pooledObjects)
    if (p.get() == &o) return true;
  return false;
}

eng::GameObject& ObjectPooler::Spawn(eng::Scene& scene, const eng::GameObject& tmpl, eng::Transform* parent) {
  ObjectPooler* pool = SharedInstance.get();
  eng::GameObject* o = pool && !tmpl.tag.empty() ? pool->GetPooledObject(tmpl.tag) : nullptr;
  if (!o) {
    eng::GameObject& made = scene.Instantiate(tmpl, parent);
    made.SetActive(true);
    return made;
  }
  stopTweens(pool->engine().tweens, *o);  // idle under a hidden parent, its last use may still be moving
  o->transform.SetParent(parent, false);
  o->SetActive(true);
  return *o;
}

eng::GameObject& ObjectPooler::Spawn(eng::Scene& scene, const eng::GameObject& tmpl, const glm::vec3& position,
                                     const glm::quat& rotation) {
  ObjectPooler* pool = SharedInstance.get();
  eng::GameObject* o = pool && !tmpl.tag.empty() ? pool->GetPooledObject(tmpl.tag) : nullptr;
  if (!o) return scene.Instantiate(tmpl, position, rotation);
  stopTweens(pool->engine().tweens, *o);
  o->transform.SetParent(nullptr, false);
  o->transform.setPosition(position);
  o->transform.setRotation(rotation);
  o->SetActive(true);
  return *o;
}

void ObjectPooler::Despawn(eng::Scene& scene, eng::GameObject& o) {
  ObjectPooler* pool = SharedInstance.get();
  if (!pool || !pool->owns(o)) {
    scene.Destroy(o);
    return;
  }
  // Its tweens end here: a copy given back is no longer moving, and no completion of its
  // earlier use may run (a destroyed object's tweens die with it; a pooled one lives on).
  stopTweens(pool->engine().tweens, o);
  o.SetActive(false);
  o.transform.SetParent(&pool->transform(), false);
}

void ObjectPooler::stopTweens(eng::TweenSystem& tweens, eng::GameObject& o) {
  tweens.kill(eng::TweenTarget(o.ref()));
  for (const auto& c : o.components()) tweens.kill(eng::TweenTarget(c->ref<eng::Component>()));
  for (eng::Transform* child : o.transform.children()) stopTweens(tweens, child->gameObject());
}
