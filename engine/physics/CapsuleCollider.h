#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A capsule along a local axis (0 x, 1 y, 2 z); height is end to end, caps included.
class CapsuleCollider final : public Collider {
 public:
  static constexpr const char* TypeName = "CapsuleCollider";
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;

  CapsuleCollider() : Collider(Kind::Capsule) {}
  const char* typeName() const override { return TypeName; }
  std::unique_ptr<Component> clone(ComponentPool* pool = nullptr) const override { return CopyComponent(*this, pool); }
  PhaseMask phases() const override { return {&typeid(CapsuleCollider), PhasesOf<CapsuleCollider>()}; }
  physics::Shape shapeAt(const physics::Pose& pose) const override;
  void fields(Fields& f) override;
};

}  // namespace eng
