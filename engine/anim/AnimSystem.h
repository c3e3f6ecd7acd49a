#pragma once
// Steps every animator of the scene once a frame, in creation order, after tweens and before LateUpdate.
#include <cstdint>
#include <vector>

#include "engine/scene/ComponentList.h"
#include "engine/scene/Ref.h"

namespace eng {

class Scene;
class Animator;

class AnimSystem {
 public:
  explicit AnimSystem(Scene& scene);
  AnimSystem(const AnimSystem&) = delete;
  AnimSystem& operator=(const AnimSystem&) = delete;

  // dt: the frame's scaled time.
  void update(float dt);

 private:
  Scene& scene_;
  const ComponentList& animators_;  // the registry's set of enabled animators, in scene order
  // This frame's animators, gathered before any plays, since event handlers may create or destroy
  // objects. Kept as a member so a steady frame reuses its storage.
  std::vector<Ref<Animator>> live_;
  uint64_t liveVersion_ = 0;  // the list's version when live_ was gathered
  bool gathered_ = false;
};

}  // namespace eng
