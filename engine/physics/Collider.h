#pragma once
// The base of the collider shapes. A collider belongs to the Rigidbody on its own object or on
// the nearest ancestor; without one it is static. Its enabled flag and isTrigger may change at
// any time; the shape follows the object's world position, rotation and scale.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics/Geometry.h"
#include "engine/scene/Component.h"

namespace eng {

class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;

class Collider : public Component {
  // The private state first, so that what each physics step compares (the cache's key, the
  // centre, the subclass's shape fields) sits together at the object's end.
  friend class PhysicsWorld;
  // The last step's world shape and bounds with what they were made from, so a collider that
  // has not moved or changed is not worked out again.
  struct ShapeCache {
    physics::Shape shape;
    physics::Aabb box;
    physics::Pose pose;
    uint32_t poseSerial = 0;  // the transform's when the pose was read
    uint32_t version = 0;     // moves on whenever shape is worked out anew
    bool valid = false;
    glm::vec3 center{0.f};
    glm::vec4 params{0.f};
  };
  // Brings the cache up to date once the step's check (the transform's serial and the fields
  // against the cache's) has failed.
  const ShapeCache& reshape(const Transform& t, const glm::vec4& params);
  ShapeCache cache_;
  PhysicsWorld* world_ = nullptr;  // set when a world first sees it
  uint64_t order_ = 0;             // discovery order in that world: the order of events

 public:
  bool isTrigger = false;
  glm::vec3 center{0.f};  // in the object's local space
  // Sliding friction against other solid colliders (the two values are averaged).
  float friction = 0.6f;

  // The body this collider belongs to, or null.
  Rigidbody* attachedRigidbody() const;
  // The shape in world space, as the physics step sees it.
  physics::Shape worldShape() const;
  virtual physics::Shape shapeAt(const physics::Pose& pose) const = 0;
  // What the shape is made of besides the pose and the centre (size, radius, height, axis):
  // one place that lists each shape's fields, inline in ColliderShapes.h (include it to call
  // this), so that the physics step's check of every collider makes no call.
  glm::vec4 shapeParams() const;

  void OnDisable() override;
  void OnDestroy() override;
  void fields(Fields& f) override;

 protected:
  // The concrete shape, so that the physics step can read its fields without a virtual call.
  enum class Kind : uint8_t { Box, Sphere, Capsule };
  explicit Collider(Kind kind) : kind_(kind) {}
  // A copy is a new collider: no contacts, not yet known to any world.
  Collider(const Collider& o)
      : Component(o), isTrigger(o.isTrigger), center(o.center), friction(o.friction), kind_(o.kind_) {}

 private:
  Kind kind_;
};

// What OnCollisionEnter receives, seen from the object it is delivered to.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // its body, if it has one
  glm::vec3 point{0.f};              // where they touch
  glm::vec3 normal{0, 1, 0};         // unit, pointing from the other collider towards this one
  glm::vec3 relativeVelocity{0.f};   // velocity of this side's body minus the other's
  Transform& transform() const;      // the other object's transform
};

// The pose the physics step uses for a transform.
physics::Pose WorldPose(const Transform& t);

}  // namespace eng
