#pragma once
// Placeholder until the physics module lands: the engine calls step() in each fixed step.
namespace eng {
class Scene;
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene) : scene_(scene) {}
  void step(float /*dt*/) {}
 private:
  Scene& scene_;
};
}  // namespace eng
