#pragma once
// A pool of scene objects by tag: copies made when the scene starts, handed out while idle
// (switched off), more made on request where an item allows it.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {
class TweenSystem;
}

struct ObjectPoolItem {
  eng::Ref<eng::GameObject> objectToPool;
  int amountToPool = 0;
  bool shouldExpand = false;

  void fields(eng::Fields& f) {
    f("objectToPool", objectToPool, {.required = true});
    f("amountToPool", amountToPool, {.min = 0});
    f("shouldExpand", shouldExpand);
  }
};

class ObjectPooler : public eng::Behaviour<ObjectPooler> {
 public:
  static constexpr const char* TypeName = "ObjectPooler";
  static eng::Ref<ObjectPooler> SharedInstance;

  std::vector<ObjectPoolItem> itemsToPool;
  std::vector<eng::Ref<eng::GameObject>> pooledObjects;

  void Awake() override { SharedInstance = ref<ObjectPooler>(); }
  void Start() override;
  void OnDestroy() override {
    if (SharedInstance.raw() == this) SharedInstance.reset();
  }
  void fields(eng::Fields& f) override { f("itemsToPool", itemsToPool); }

  // An idle copy with this tag, switched off (the caller switches it on); null when none.
  eng::GameObject* GetPooledObject(const std::string& tag);

  // For callers: an idle copy for tmpl's tag moved under parent and switched on, or a new copy
  // of tmpl when there is no pool or it has none to give.
  static eng::GameObject& Spawn(eng::Scene& scene, const eng::GameObject& tmpl, eng::Transform* parent);
  // The same at a point of the world, with no parent; placed before it is switched on, so that
  // an effect starts where it stands.
  static eng::GameObject& Spawn(eng::Scene& scene, const eng::GameObject& tmpl, const glm::vec3& position,
                                const glm::quat& rotation);
  // Gives a copy back (switched off, under the pool again, so that no parent takes it along
  // when destroyed); an object that is not the pool's is destroyed.
  static void Despawn(eng::Scene& scene, eng::GameObject& o);
  bool owns(const eng::GameObject& o) const;

 private:
  eng::GameObject& make(const eng::GameObject& tmpl);
  static void stopTweens(eng::TweenSystem& tweens, eng::GameObject& o);
};
