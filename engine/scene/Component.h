#pragma once
// The base of every behaviour on an object. The scene calls the lifecycle in the frame order
// Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/ComponentList.h"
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
struct ComponentType;

// The frame phases a component type overrides, so phase loops visit only those that do.
// kPhaseTriggers: any of the trigger handlers; kPhaseCollisions: the collision handler.
enum PhaseBits : uint8_t {
  kPhaseStart = 1,
  kPhaseFixedUpdate = 2,
  kPhaseUpdate = 4,
  kPhaseLateUpdate = 8,
  kPhaseTriggers = 16,
  kPhaseCollisions = 32,
  kAllPhases = 63
};
struct PhaseMask {
  const std::type_info* type = nullptr;  // the type the mask was worked out for
  uint8_t bits = kAllPhases;
};

// Memory for components, kept by size after they go so that the next of that size takes it (a
// scene's copies come from here). Every component's block starts with a header naming its pool,
// or none.
class ComponentPool {
 public:
  ComponentPool() = default;
  ~ComponentPool();
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;
  // Room for an object of n bytes, past its header.
  void* take(std::size_t n);
  void give(void* object, std::size_t n);

  static constexpr std::size_t kHeader = alignof(std::max_align_t);

 private:
  static constexpr std::size_t kGrain = 16, kClasses = 64;  // pooled sizes up to 1 KiB
  static constexpr std::size_t kKeep = 512;                 // spare blocks kept per size
  std::vector<void*> free_[kClasses];
};

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  // Copies start out unattached; the scene gives them their object.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

  virtual const char* typeName() const = 0;
  // From the pool when given one (it must outlive the copy).
  virtual std::unique_ptr<Component> clone(ComponentPool* pool = nullptr) const = 0;

  // Each block carries its pool (or none), so a delete gives it back where it came from.
  static void* operator new(std::size_t n);
  static void* operator new(std::size_t, void* at) noexcept { return at; }
  static void operator delete(void* p, std::size_t n) noexcept;
  static void operator delete(void*, void*) noexcept {}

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
  // Which of Start, FixedUpdate, Update and LateUpdate the type overrides; asked once per type.
  // The default (all) is always safe; Behaviour<T> works it out at compile time.
  virtual PhaseMask phases() const { return {}; }

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // A dormant component is left out of the frame phases (Update, LateUpdate, FixedUpdate) until
  // it wakes: for one whose phase methods would do nothing, as an effect with nothing to show.
  // Waking puts it back in its place in scene order.
  void setDormant(bool dormant);
  bool dormant() const { return dormant_; }
  inline bool isActiveAndEnabled() const;  // defined in GameObject.h
  inline bool alive() const;               // not destroyed (or marked for it)
  // Whether its type overrides a trigger handler, or the collision handler (true when not known).
  inline bool handlesTriggers() const;
  inline bool handlesCollisions() const;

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
  // Scene order: the object's creation order, then the component's.
  ListKey sceneKey() const;
  // Registration order.
  uint64_t serial() const { return serial_; }

 protected:
  // Tells the scene (if the component is on an object yet) that a value a UI layout reads changed.
  void layoutChanged() const;
  // The same for a change to this object's own rectangle only (not its children's, activity or
  // draw order).
  void layoutMoved() const;

 private:
  friend class Scene;
  friend class GameObject;
  friend class Registry;
  GameObject* object_ = nullptr;
  ObjectId id_{};
  uint64_t serial_ = 0;
  ComponentType* type_ = nullptr;
  uint32_t typeSlot_ = 0;  // index among its type's members
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
  bool dormant_ = false;
  bool killed_ = false;  // its handle was killed (destroyed, or marked for it): alive() is false
};

// The phases T overrides: a name found in Component itself has a pointer type of Component's.
template <class T>
constexpr uint8_t PhasesOf() {
  using Plain = void (Component::*)();
  uint8_t m = 0;
  if (!std::is_same_v<decltype(&T::Start), Plain>) m |= kPhaseStart;
  if (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) m |= kPhaseFixedUpdate;
  if (!std::is_same_v<decltype(&T::Update), Plain>) m |= kPhaseUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), Plain>) m |= kPhaseLateUpdate;
  using OnCollider = void (Component::*)(Collider&);
  if (!std::is_same_v<decltype(&T::OnTriggerEnter), OnCollider> ||
      !std::is_same_v<decltype(&T::OnTriggerStay), OnCollider> ||
      !std::is_same_v<decltype(&T::OnTriggerExit), OnCollider>)
    m |= kPhaseTriggers;
  if (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>) m |= kPhaseCollisions;
  return m;
}

// A copy of src, in pool's memory when there is a pool.
template <class T>
std::unique_ptr<Component> CopyComponent(const T& src, ComponentPool* pool) {
  if (!pool) return std::make_unique<T>(src);
  void* at = pool->take(sizeof(T));
  try {
    return std::unique_ptr<Component>(new (at) T(src));
  } catch (...) {
    pool->give(at, sizeof(T));
    throw;
  }
}

// CRTP helper: gives a component its type name and copy. T declares `static constexpr const char* TypeName`.
template <class T>
class Behaviour : public Component {
 public:
  const char* typeName() const override { return T::TypeName; }
  std::unique_ptr<Component> clone(ComponentPool* pool = nullptr) const override {
    return CopyComponent(static_cast<const T&>(*this), pool);
  }
  PhaseMask phases() const override { return {&typeid(T), PhasesOf<T>()}; }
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

// Completes the inline members above that need the object.
#include "engine/scene/GameObject.h"
