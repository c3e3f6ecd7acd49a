#pragma once
// The collider shapes together, with what needs all of them: the fields each shape is made of.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

inline glm::vec4 Collider::shapeParams() const {
  switch (kind_) {
    case Kind::Box: return glm::vec4(static_cast<const BoxCollider&>(*this).size, 0.f);
    case Kind::Sphere: return glm::vec4(static_cast<const SphereCollider&>(*this).radius, 0.f, 0.f, 0.f);
    case Kind::Capsule: {
      const auto& c = static_cast<const CapsuleCollider&>(*this);
      return glm::vec4(c.radius, c.height, static_cast<float>(c.direction), 0.f);
    }
  }
  return glm::vec4(0.f);
}

}  // namespace eng
