/*
 * Applies pushes to a free body, at once to velocity or summed in pendingAcceleration_ for the
 * next step.
 */
#include "engine/physics/Rigidbody.h"

namespace eng {

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  if (isKinematic) return;
  // A mass of 0 or less gives 0 here, so Force and Impulse then add nothing.
  const float invMass = mass > 0.f ? 1.f / mass : 0.f;
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += f * invMass; break;
    case ForceMode::Acceleration: pendingAcceleration_ += f; break;
    case ForceMode::Impulse: velocity += f * invMass; break;
    case ForceMode::VelocityChange: velocity += f; break;
  }
}

void Rigidbody::fields(Fields& f) {
  f("mass", mass, {.min = 1e-6});
  f("isKinematic", isKinematic);
  f("useGravity", useGravity);
  f("drag", drag, {.min = 0});
  f("freezePosition", freezePosition);
}

}  // namespace eng
