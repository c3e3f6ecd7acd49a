#pragma once
// A ring that spreads on the water where something fell in, fading as it grows; it starts again
// each time its effect is switched on (effects come from a pool).
#include "engine/scene/GameObject.h"

namespace eng {
class MeshRenderer;
}

class WaterRipple : public eng::Behaviour<WaterRipple> {
 public:
  static constexpr const char* TypeName = "WaterRipple";

  float duration = 1.2f;  // seconds of game time
  float endScale = 4.f;   // times the ring's own size
  float delay = 0.f;      // before it starts to grow (hidden until then)

  void OnEnable() override { age = 0.f; }
  void Update() override;
  void fields(eng::Fields& f) override;

 private:
  eng::Ref<eng::MeshRenderer> ring;
  glm::vec3 baseScale{1.f};
  float baseAlpha = 1.f;
  float age = 0.f;
  bool ready = false;
};
