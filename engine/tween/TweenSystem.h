#pragma once
// Placeholder until the tween module lands: the engine calls update() once a frame.
namespace eng {
class Scene;
class Time;
class TweenSystem {
 public:
  TweenSystem(Scene& scene, Time& time) : scene_(scene), time_(time) {}
  void update(float /*dt*/, float /*unscaledDt*/) {}
 private:
  Scene& scene_;
  Time& time_;
};
}  // namespace eng
