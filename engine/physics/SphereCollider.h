#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  static constexpr const char* TypeName = "SphereCollider";
  float radius = 0.5f;

  SphereCollider() : Collider(Kind::Sphere) {}
  const char* typeName() const override { return TypeName; }
  std::unique_ptr<Component> clone(ComponentPool* pool = nullptr) const override { return CopyComponent(*this, pool); }
  PhaseMask phases() const override { return {&typeid(SphereCollider), PhasesOf<SphereCollider>()}; }
  physics::Shape shapeAt(const physics::Pose& pose) const override;
  void fields(Fields& f) override;
};

}  // namespace eng
