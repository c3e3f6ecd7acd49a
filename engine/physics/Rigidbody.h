#pragma once
// A physics body. Free bodies are moved by the physics step (gravity, forces, push-out from
// solid colliders); kinematic ones are moved by their transform and only take part in events.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

enum class ForceMode {
  Force,           // mass-weighted, over the next step
  Acceleration,    // ignores mass, over the next step
  Impulse,         // mass-weighted, at once
  VelocityChange,  // ignores mass, at once
};

class Rigidbody : public Behaviour<Rigidbody> {
 public:
  static constexpr const char* TypeName = "Rigidbody";

  float mass = 1.f;
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0.f;  // linear damping, per second
  // A free body that physics never moves: it still counts as free for contacts (a body that
  // its own code moves, yet that should feel collisions).
  bool freezePosition = false;
  glm::vec3 velocity{0.f};  // world units per second

  // Ignored by kinematic bodies.
  void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
  // Moved by the physics step.
  bool movedByPhysics() const { return !isKinematic && !freezePosition; }

  void fields(Fields& f) override;

 private:
  friend class PhysicsWorld;
  glm::vec3 pendingAcceleration_{0.f};
};

}  // namespace eng
