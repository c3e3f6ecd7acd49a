/*
 * Builds world-space shapes from collider fields and a transform's pose. worldShape works one out
 * afresh on each call, while reshape keeps the result in the collider's cache for the physics
 * step; both go through the subclass's shapeAt. Disabling and destruction are passed on to the
 * world that knows the collider.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace eng {

physics::Pose WorldPose(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

Transform& Collision::transform() const { return gameObject->transform; }

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object and climbs. A disabled or dying body is
  // skipped, so an ancestor's body can take its place.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled() && rb->alive()) return rb;
  return nullptr;
}

physics::Shape Collider::worldShape() const { return shapeAt(WorldPose(transform())); }

// The physics step has found the cache out of date by the transform's serial or the fields: the
// shape is worked out again unless the pose and the fields turn out the same.
const Collider::ShapeCache& Collider::reshape(const Transform& t, const glm::vec4& params) {
  ShapeCache& k = cache_;
  const physics::Pose pose = WorldPose(t);
  // Stored even if the pose proves equal, so that the same serial does not bring the step back
  // here; version then stays put and the old shape remains valid.
  k.poseSerial = t.poseSerial();
  if (!k.valid || pose.position != k.pose.position || pose.rotation != k.pose.rotation || pose.scale != k.pose.scale ||
      center != k.center || params != k.params) {
    k.pose = pose;
    k.center = center;
    k.params = params;
    k.shape = shapeAt(pose);
    k.box = physics::bounds(k.shape);
    ++k.version;
    k.valid = true;
  }
  return k;
}

void Collider::OnDisable() {
  // world_ is null until a world first sees the collider, and then there is nobody to tell.
  if (world_) world_->colliderDisabled(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->colliderDestroyed(*this);
}

void Collider::fields(Fields& f) {
  f("isTrigger", isTrigger);
  f("center", center);
  f("friction", friction, {.min = 0, .max = 10});
}

namespace {
glm::vec3 pointAt(const physics::Pose& p, const glm::vec3& local) {
  // Scale, then rotation, then translation: a local x of 1 under a scale of 2 lands 2 units from
  // the object, along its rotated x axis.
  return p.position + p.rotation * (p.scale * local);
}
}  // namespace

physics::Shape BoxCollider::shapeAt(const physics::Pose& p) const {
  physics::Shape s;
  s.type = physics::ShapeType::Box;
  s.center = pointAt(p, center);
  s.axis[0] = p.rotation * glm::vec3(1, 0, 0);
  s.axis[1] = p.rotation * glm::vec3(0, 1, 0);
  s.axis[2] = p.rotation * glm::vec3(0, 0, 1);
  // The absolute value keeps half extents non-negative under mirroring: size 1 at scale -4 gives
  // 2.
  s.half = 0.5f * glm::abs(size * p.scale);
  return s;
}

void BoxCollider::fields(Fields& f) {
  Collider::fields(f);
  f("size", size);
}

physics::Shape SphereCollider::shapeAt(const physics::Pose& p) const {
  physics::Shape s;
  s.type = physics::ShapeType::Sphere;
  s.center = pointAt(p, center);
  const glm::vec3 a = glm::abs(p.scale);
  // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 3, 2) becomes 1.5.
  s.radius = std::fabs(radius) * std::max({a.x, a.y, a.z});
  return s;
}

void SphereCollider::fields(Fields& f) {
  Collider::fields(f);
  f("radius", radius, {.min = 0});
}

physics::Shape CapsuleCollider::shapeAt(const physics::Pose& p) const {
  physics::Shape s;
  s.type = physics::ShapeType::Capsule;
  s.center = pointAt(p, center);
  // k indexes vectors below, so an out-of-range direction must be clamped first.
  const int k = std::clamp(direction, 0, 2);
  const glm::vec3 a = glm::abs(p.scale);
  glm::vec3 axis(0.f);
  axis[k] = 1.f;
  // The radius follows the larger of the two cross axes, the height the capsule's own axis.
  s.radius = std::fabs(radius) * std::max(a[(k + 1) % 3], a[(k + 2) % 3]);
  // Half the distance between the cap centres: height 2 and radius 0.5 at scale 1 give 0.5. When
  // the height is below the diameter it becomes 0, and the capsule shrinks to a sphere.
  const float halfCore = std::max(0.f, 0.5f * std::fabs(height) * a[k] - s.radius);
  const glm::vec3 dir = p.rotation * axis;
  s.a = s.center - dir * halfCore;
  s.b = s.center + dir * halfCore;
  return s;
}

void CapsuleCollider::fields(Fields& f) {
  Collider::fields(f);
  f("radius", radius, {.min = 0});
  f("height", height, {.min = 0});
  f("direction", direction, {.min = 0, .max = 2});
}

}  // namespace eng
