#pragma once
// Placeholder until the animation module lands: the engine calls update() once a frame.
namespace eng {
class Scene;
class AnimSystem {
 public:
  explicit AnimSystem(Scene& scene) : scene_(scene) {}
  void update(float /*dt*/) {}
 private:
  Scene& scene_;
};
}  // namespace eng
