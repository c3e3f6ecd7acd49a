#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Owned by the Scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

namespace eng {

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

 private:
  // Here, beside the transform's first fields, rather than with the rest: the frame loops and tag
  // searches read them for many objects, and what they call goes on to the transform.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;

 public:
  Transform transform;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }

  // False from the moment Destroy is called on it or an ancestor.
  bool alive() const { return slots_->valid(id_); }
  bool isTemplate() const { return isTemplate_; }
  Ref<GameObject> ref();
  ObjectId id() const { return id_; }
  Scene& scene() const { return *scene_; }
  const SlotTable& slots() const { return *slots_; }
  Engine& engine() const;

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<A>(args)...)));
  }
  Component& addComponent(std::unique_ptr<Component> c);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = As<T>(c.get())) return t;
    return nullptr;
  }
  // c as a T, or null. Registered components answer from their type's memo, others by a cast.
  template <class T>
  static T* As(Component* c);
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The path from the root, names joined by '/'.
  std::string path() const;

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void refreshActiveInHierarchy();

  Scene* scene_;
  const SlotTable* slots_ = nullptr;
  ObjectId id_{};
  uint64_t serial_ = 0;  // creation order
  size_t index_ = 0;     // in the scene's object or template list
  std::vector<std::unique_ptr<Component>> components_;
  bool dontDestroyOnLoad_ = false;
  bool destroyQueued_ = false;
  bool deferAwake_ = false;  // created during a scene load: woken when the load ends
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* c : transform.children())
    if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* c : transform.children()) c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::As(Component* c) {
  ComponentType* k = c->type_;
  if (!k) return dynamic_cast<T*>(c);
  const std::type_info* want = &typeid(T);
  for (const auto& v : k->verdicts)
    if (v.type == want) return v.yes ? static_cast<T*>(c) : nullptr;
  T* t = dynamic_cast<T*>(c);
  k->verdicts[k->nextVerdict] = {want, t != nullptr};
  k->nextVerdict = static_cast<uint8_t>((k->nextVerdict + 1) % 4);
  return t;
}

inline bool Component::alive() const { return object_ && object_->slots().valid(id_); }
inline bool Component::handlesTriggers() const { return !type_ || (type_->phases & kPhaseTriggers); }
inline bool Component::handlesCollisions() const { return !type_ || (type_->phases & kPhaseCollisions); }
inline bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy() && alive(); }
inline ListKey Component::sceneKey() const { return {object_ ? object_->serial_ : 0, serial_}; }

template <class T>
Ref<T> Component::ref() {
  T* t = dynamic_cast<T*>(this);
  if (!t || !object_) return Ref<T>();
  return Ref<T>(t, &object_->slots(), id_);
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace eng
