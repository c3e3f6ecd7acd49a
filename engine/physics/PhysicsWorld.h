#pragma once
// The physics step, run by the engine in each fixed step after the components' FixedUpdate:
// moves free bodies, finds the overlaps of enabled colliders on active objects, pushes free
// bodies out of solid colliders, then sends the events.
//
// Events. A pair where either collider is a trigger and at least one side has a body gets
// OnTriggerEnter on its first step of overlap, OnTriggerStay on the following ones and
// OnTriggerExit when it ends. Two solid colliders with at least one free body get
// OnCollisionEnter once when contact starts. A collider disabled, switched off or destroyed
// while in a trigger sends the exit at that moment, to the side still alive. Each side's
// events go to every component of the collider's object, and of its body's object when that
// is an ancestor (disabled components included, so a handler can switch its owner back on).
// Within a step: exits first, then enters, then stays; each in the order the colliders were
// first seen. They are sent after the whole pass, so a handler may move or destroy anything.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/Ref.h"

namespace eng {

class Scene;
class GameObject;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  // Must go before its scene's objects do (the engine declares it after the scene).
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity{0.f, -9.81f, 0.f};

  void step(float dt);

  // Exact test of two colliders where they stand now (enabled and trigger flags ignored);
  // the contact normal runs from a to b.
  static bool Overlap(const Collider& a, const Collider& b, physics::Contact* out = nullptr);

  // After the last step.
  size_t colliderCount() const { return entries_.size(); }
  size_t contactCount() const;
  bool inContact(const Collider& a, const Collider& b) const;

 private:
  friend class Collider;

  struct Entry {
    Collider* collider;
    const Transform* transform;  // the collider's
    Rigidbody* body;
    uint64_t order;  // the collider's, here so that sorting does not reach into it
    physics::Aabb box;
    uint32_t shapeVersion;
    bool hears;  // a trigger handler is on its object or its body's
    // The collider's cached shape, which only the step itself works out again: the shape as of
    // the last step until the next one.
    const physics::Shape* shape;
  };
  struct Pair {
    Pair() = default;
    // Member by member: value-initialising the whole and then assigning cost more than the test.
    Pair(Collider* a_, Collider* b_, uint64_t ka_, uint64_t kb_, bool trigger_, Ref<Rigidbody> bodyA_,
         Ref<Rigidbody> bodyB_, uint32_t va_, uint32_t vb_, const physics::Contact& contact_, glm::vec3 relativeVelocity_)
        : a(a_), b(b_), ka(ka_), kb(kb_), trigger(trigger_), bodyA(bodyA_), bodyB(bodyB_), va(va_), vb(vb_),
          contact(contact_), relativeVelocity(relativeVelocity_) {}
    Collider* a = nullptr;  // a was seen before b
    Collider* b = nullptr;
    uint64_t ka = 0, kb = 0;
    bool trigger = false;
    bool enteredA = false, enteredB = false;
    bool removed = false;
    Ref<Rigidbody> bodyA, bodyB;
    uint32_t va = 0, vb = 0;   // the shapes' versions the contact was found with
    physics::Contact contact;  // normal from a to b
    glm::vec3 relativeVelocity{0.f};  // a's body minus b's
  };
  enum class EventType : uint8_t { Exit, Enter, Stay };
  struct Event {
    // Made in place in the event lists (a constructor, since not every compiler builds an
    // aggregate from parentheses).
    Event(EventType type_, bool trigger_, size_t pair_, Collider* a_, Collider* b_, const Ref<Rigidbody>& bodyA_,
          const Ref<Rigidbody>& bodyB_, bool toA_, bool toB_)
        : type(type_), trigger(trigger_), pair(pair_), a(a_), b(b_), bodyA(bodyA_), bodyB(bodyB_), toA(toA_), toB(toB_) {}
    EventType type;
    bool trigger;
    size_t pair;  // into pairs_; for exits only a, b and the bodies are used
    Collider* a;
    Collider* b;
    Ref<Rigidbody> bodyA, bodyB;
    bool toA, toB;  // exits: the sides that had entered
  };

  void collect();
  bool collectedStillHolds() const;
  void integrate(float dt);
  void findPairs();
  void respond();
  void diff();
  void deliver();
  void deliverTrigger(EventType type, Collider& to, const Ref<Rigidbody>& body, Collider& other);
  void deliverCollision(Collider& to, const Ref<Rigidbody>& body, const Collision& c);
  Rigidbody* bodyOf(const GameObject& o) const;
  void colliderDisabled(Collider& c);
  void colliderDestroyed(Collider& c);
  bool unheardTouch(const std::pair<uint32_t, uint32_t>& u) const;
  // Drops the unheard pairs of colliders disabled since the last look, in one pass.
  void purgeUnheard() const;

  Scene& scene_;
  const ComponentList& colliders_;  // the registry's sets, in scene order
  const ComponentList& bodySet_;
  uint64_t nextOrder_ = 1;
  bool delivering_ = false;
  std::vector<Collider*> known_;  // colliders that point at this world
  std::vector<Entry> entries_;
  size_t withBody_ = 0;  // entries with a body
  std::vector<std::pair<const GameObject*, Rigidbody*>> bodies_;  // sorted by object, for lookup
  std::vector<Rigidbody*> bodyOrder_;                             // in scene order, for integration
  std::vector<uint32_t> sweep_;    // entries with a body, by lower x edge
  std::vector<uint32_t> statics_;  // entries without one, likewise
  // The two lists' bounds side by side in their order, for the sweep to walk without reaching
  // into the entries (the statics' made again only when one of them moved).
  struct Slot {
    physics::Aabb box;
    uint64_t order;
    uint32_t entry;
  };
  std::vector<Slot> sweepSlots_, staticSlots_;
  int axis_ = 0;                   // the sweep's: 0 x, 2 z
  uint64_t seenColliders_ = ~uint64_t{0}, seenBodies_ = ~uint64_t{0}, seenHierarchy_ = ~uint64_t{0};
  uint64_t seenDestroyed_ = ~uint64_t{0}, seenMembers_ = ~uint64_t{0};
  bool skippedMembers_ = false;
  bool entriesRebuilt_ = true;  // collect made entries_ afresh since findPairs last ran
  std::vector<Pair> pairs_;    // contacts in force, sorted by key
  // Trigger pairs whose bounds met in the last step while neither side has a trigger handler:
  // nothing hears them, so the exact test waits for a query (entries_, a before b by order).
  mutable std::vector<std::pair<uint32_t, uint32_t>> unheard_;
  // Colliders disabled since unheard_ was last purged: a frame's destroys cost one pass, not one
  // each. Cleared with unheard_, so an address reused by a new collider is never mistaken.
  mutable std::vector<const Collider*> unheardGone_;
  std::vector<Pair> current_;  // found in this step
  std::vector<Event> events_, enters_, stays_;
};

}  // namespace eng
