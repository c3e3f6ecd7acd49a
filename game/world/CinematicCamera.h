#pragma once
// The camera rig: after a won level it moves the travelling objects on by one world step, glides
// the camera after them with its clip, clears the old ships and starts the next level; it also
// shakes the view when a passenger is hit (and lightly when one falls in).
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {
class Animator;
}

class CinematicCamera : public eng::Behaviour<CinematicCamera> {
 public:
  static constexpr const char* TypeName = "CinematicCamera";
  static eng::Ref<CinematicCamera> instance;

  glm::vec3 newCamOffset{0.f};
  std::vector<eng::Ref<eng::GameObject>> objectToOffset;

  void Awake() override { instance = ref<CinematicCamera>(); }
  void Start() override;
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void GoNextLevel();
  void OffsetObjects();
  void CameraHalfScene();
  void ResetCinematicCamera();
  void ShakeCamera();
  // A short, light shake: a passenger falling into the water.
  void ShakeCameraSmall();

 private:
  eng::Transform* mainCamera() const;
  eng::Ref<eng::Animator> anim;
};
