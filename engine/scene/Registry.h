#pragma once
// The scene's registries, so that no frame walks the whole scene:
// - by concrete type, every component on a live non-template object (FindObjectsOfType);
// - per frame phase, the enabled components whose type overrides that phase (in creation order);
// - the enabled components whose Start is still due;
// - sets the engine's systems keep of the components they serve (colliders, sources, canvases...),
//   in scene order.
// Components join the phase lists and sets when enabled on an active object (OnEnable) and leave
// when disabled or destroyed (OnDisable, removal).
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/ComponentList.h"

namespace eng {

class Component;

// What the registry knows of one concrete component type.
struct ComponentType {
  uint32_t index;
  uint8_t phases;  // PhaseBits the type overrides
  std::vector<Component*> members;
  std::vector<ComponentList*> feeds;  // the tracked sets this type belongs to
  size_t setsSeen = 0;
  // Whether this type is a T, for the last few T asked: GetComponent<T> without a dynamic_cast.
  struct Verdict {
    const std::type_info* type = nullptr;
    bool yes = false;
  };
  Verdict verdicts[4];
  uint8_t nextVerdict = 0;
};

enum class Phase : uint8_t { FixedUpdate, Update, LateUpdate, Count };

class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Lifecycle of a component on a live non-template object.
  void added(Component& c);
  void enabled(Component& c);
  void disabled(Component& c);
  void removed(Component& c);
  // An enabled component went dormant (leaves the phase lists) or woke (joins them again).
  void dormancyChanged(Component& c);

  ComponentList& phase(Phase p) { return phases_[static_cast<size_t>(p)]; }
  const ComponentList& phase(Phase p) const { return phases_[static_cast<size_t>(p)]; }
  ComponentList& pendingStarts() { return pending_; }
  // The next registration's order: phase walks stop there, so that what is created during a
  // walk waits for the next frame.
  ListKey nextKey() const { return {nextSerial_, 0}; }

  // The enabled components on active objects that are a T, in scene order. Made on first use;
  // the reference stays valid for the registry's life.
  template <class T>
  const ComponentList& track() {
    return track(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  }
  const ComponentList& track(const std::type_info& t, bool (*accepts)(const Component&));

  // Every registered component that is a T (on objects active or not), unordered.
  template <class F>
  void forEachOfType(const std::type_info& t, bool (*accepts)(const Component&), F&& f) const {
    const std::vector<int8_t>& verdicts = verdictsFor(t, accepts);
    for (size_t i = 0; i < types_.size(); ++i)
      if (verdicts[i] == 1)
        for (Component* c : types_[i]->members) f(c);
  }

  // Changes whenever a component is added to or removed from a live object.
  uint64_t membersVersion() const { return membersVersion_; }

 private:
  struct Query {
    bool (*accepts)(const Component&);
    std::vector<int8_t> verdicts;  // per type: -1 unknown, 0 no, 1 yes
    ComponentList* set = nullptr;
    uint64_t filledSeen = ~uint64_t(0);  // filled_ when the types were last judged
  };

  ComponentType& typeOf(Component& c);
  void joinPhases(Component& c, const ComponentType& t);
  void leavePhases(Component& c, const ComponentType& t);
  void decide(Query& q, const ComponentType& t, const Component& sample) const;
  const std::vector<int8_t>& verdictsFor(const std::type_info& t, bool (*accepts)(const Component&)) const;
  void refreshFeeds(ComponentType& t, const Component& sample);

  ComponentList phases_[static_cast<size_t>(Phase::Count)];
  ComponentList pending_;
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
  // Types recently looked up, by their type_info's address: a copy's components find theirs
  // without hashing a type name each.
  struct TypeHint {
    const std::type_info* info = nullptr;
    ComponentType* type = nullptr;
  };
  TypeHint hints_[32];
  mutable std::unordered_map<std::type_index, std::unique_ptr<Query>> queries_;
  // Queries recently asked, by their type_info's address (a type_index hashes the type's name).
  struct QueryHint {
    const std::type_info* info = nullptr;
    Query* query = nullptr;
  };
  mutable QueryHint queryHints_[16];
  // Moves on whenever a type gets its first member (or its first again after it had none): only
  // then can a query find a type it has not judged.
  uint64_t filled_ = 0;
  std::vector<Query*> tracked_;  // queries with a set, in creation order
  std::vector<std::unique_ptr<ComponentList>> sets_;
  uint64_t nextSerial_ = 1;
  uint64_t membersVersion_ = 0;
};

}  // namespace eng
