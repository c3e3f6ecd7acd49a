#pragma once
// The base of everything a canvas draws (images and labels): a colour with alpha and whether the
// pointer can hit it. A disabled graphic is neither drawn nor hit.
#include <memory>

#include "engine/scene/Component.h"

namespace eng {

class Graphic : public Component {
 public:
  static constexpr const char* TypeName = "Graphic";

  Color color{1.f};
  // Hit by the pointer (and so blocks the pointer from the 3D world) when the object is drawn.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) {
    if (on == raycastTarget_) return;
    raycastTarget_ = on;
    layoutChanged();
  }

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }

 protected:
  void graphicFields(Fields& f) {
    f("color", color);
    f("raycastTarget", raycastTarget_);
    layoutChanged();
  }

 private:
  bool raycastTarget_ = true;
};

// Type name and copy for a concrete graphic, as Behaviour<T> does for plain components.
template <class T>
class GraphicOf : public Graphic {
 public:
  const char* typeName() const override { return T::TypeName; }
  std::unique_ptr<Component> clone(ComponentPool* pool = nullptr) const override {
    return CopyComponent(static_cast<const T&>(*this), pool);
  }
  PhaseMask phases() const override { return {&typeid(T), PhasesOf<T>()}; }
};

}  // namespace eng
