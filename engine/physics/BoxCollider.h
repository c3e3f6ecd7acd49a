/*
 * Adds a size to the base collider's centre, from which shapeAt builds an oriented box for a given
 * pose. The Kind::Box passed at construction must match this class, because shapeParams casts by
 * it.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// An oriented box: centre and size in local space.
class BoxCollider final : public Collider {
 public:
  static constexpr const char* TypeName = "BoxCollider";
  glm::vec3 size{1.f};

  BoxCollider() : Collider(Kind::Box) {}
  const char* typeName() const override { return TypeName; }
  std::unique_ptr<Component> clone(ComponentPool* pool = nullptr) const override { return CopyComponent(*this, pool); }
  PhaseMask phases() const override { return {&typeid(BoxCollider), PhasesOf<BoxCollider>()}; }
  physics::Shape shapeAt(const physics::Pose& pose) const override;
  void fields(Fields& f) override;
};

}  // namespace eng
