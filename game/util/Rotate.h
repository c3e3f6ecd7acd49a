#pragma once
// Spins its object about chosen axes; can instead hold its world rotation fixed.
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"

class Rotate : public eng::Behaviour<Rotate> {
 public:
  static constexpr const char* TypeName = "Rotate";

  bool lockChildRotation = false;
  float speed = 0;  // degrees per second of game time
  bool worldSpace = false;
  bool Rotate_X = false;
  bool Rotate_Y = false;
  bool Rotate_Z = false;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void fields(eng::Fields& f) override;

 private:
  glm::quat initRot{1, 0, 0, 0};
};
