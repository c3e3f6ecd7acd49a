#pragma once
// The base of every behaviour on an object. The scene calls the lifecycle in the frame order
// Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy.
#include <memory>
#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/Methods.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace eng {

class Engine;
class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  // Copies start out unattached; the scene gives them their object.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

  virtual const char* typeName() const = 0;
  virtual std::unique_ptr<Component> clone() const = 0;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}

  virtual void fields(Fields&) {}
  virtual void methods(Methods&) {}

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const;
  bool alive() const;  // not destroyed (or marked for it)

  template <class T>
  T* GetComponent() const;
  template <class T = Component>
  Ref<T> ref();

  // Calls by name, in game (scaled) time.
  void Invoke(const std::string& method, double delay);
  void InvokeRepeating(const std::string& method, double first, double rate);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;
  // Calls an operation listed in methods(); false when there is none of that name.
  bool Call(const std::string& method, const MethodArg& arg = {});

  // Routines: started by name from methods(), or from a Routine value under a name.
  void StartCoroutine(const std::string& name);
  void StartCoroutine(Routine r, const std::string& name = {});
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();

  ObjectId id() const { return id_; }

 private:
  friend class Scene;
  friend class GameObject;
  GameObject* object_ = nullptr;
  ObjectId id_{};
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
};

// CRTP helper: gives a component its type name and copy. T declares `static constexpr const char* TypeName`.
template <class T>
class Behaviour : public Component {
 public:
  const char* typeName() const override { return T::TypeName; }
  std::unique_ptr<Component> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

template <class T>
bool detail::CompRef<T>::set(Component* c) {
  if (!c) {
    r = Ref<T>();
    return true;
  }
  T* t = dynamic_cast<T*>(c);
  if (!t) return false;
  r = t->template ref<T>();
  return true;
}

}  // namespace eng
