#pragma once
// What an object looks like: one unit shape drawn with a material at the object's transform.
//
// Unit shapes, in the object's local space (scale them with the transform):
//   Box        1 x 1 x 1, centred
//   Sphere     diameter 1, centred
//   Cylinder   diameter 1, height 2 along local Y, centred
//   Capsule    diameter 1, height 2 along local Y (caps included), centred
//   Plane      1 x 1 in local XZ, facing +Y
//   Cone       base diameter 1 at y -1, apex at y 1 (a cylinder's frame)
//   Wedge      1 x 1 x 1 triangular prism: base across X at y -0.5, ridge at y 0.5, along Z
//   Torus      ring about Y, outer diameter 1, tube diameter 0.25
//   Composite  draws nothing itself; its children are its parts. A child renderer without a
//              material of its own uses the nearest Composite ancestor's material, so swapping
//              the composite's material restyles the whole model, and hiding it hides the parts.
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {

enum class MeshShape { Box, Capsule, Cylinder, Sphere, Plane, Composite, Cone, Wedge, Torus };

class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  static constexpr const char* TypeName = "MeshRenderer";

  MeshShape shape = MeshShape::Box;
  bool visible = true;
  // When set, color replaces the material's main colour for this renderer only.
  bool overrideColor = false;
  Color color{1.f};

  Ref<Material> material() const { return material_; }
  void setMaterial(Ref<Material> m) { material_ = m; }
  void SetVisible(bool v) { visible = v; }

  // What the front end draws with: own material, else the nearest Composite ancestor's; null if none.
  Material* drawMaterial() const;
  // The colour to draw: the override, else the draw material's "_Color", else white.
  Color drawColor() const;
  // Drawn this frame: object active, component enabled, visible, and no Composite ancestor hidden.
  bool isDrawn() const;

  void fields(Fields& f) override;
  void methods(Methods& m) override;

 private:
  Ref<Material> material_;
};

}  // namespace eng
