#include "game/world/ObjectPooler.h"

#include "engine/scene/Scene.h"

eng::Ref<ObjectPooler> ObjectPooler::SharedInstance;

eng::GameObject& ObjectPooler::make(const eng::GameObject& tmpl) {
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
