#pragma once
// The jump area's mark on the water: green while a hold boards (a ship is there and no obstacle),
// red while an obstacle is in the way, faint white while the area is empty. It pulses while ready.
#include "engine/scene/GameObject.h"

namespace eng {
class MeshRenderer;
}

class JumpAreaMarker : public eng::Behaviour<JumpAreaMarker> {
 public:
  static constexpr const char* TypeName = "JumpAreaMarker";

  enum class State { Empty, Ready, Blocked };

  eng::Ref<eng::MeshRenderer> ring;
  eng::Ref<eng::MeshRenderer> fill;
  eng::Color emptyColor{1.f, 1.f, 1.f, 0.45f};
  eng::Color readyColor{0.36f, 1.f, 0.35f, 1.f};
  eng::Color blockedColor{1.f, 0.3f, 0.25f, 1.f};
  float fillAlpha = 0.3f;
  // Scale swing of the pulse while ready, as a share of the mark's size.
  float pulse = 0.06f;

  State state() const { return state_; }

  void Start() override;
  void LateUpdate() override;
  void fields(eng::Fields& f) override;

 private:
  State state_ = State::Empty;
  glm::vec3 baseScale{1.f};
  float phase = 0.f;
};
