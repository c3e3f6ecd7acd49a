#pragma once
// Moves an obstacle onto the obstacle lane and along its path, makes a fish leap at the leap
// points, and removes the obstacle when it has passed.
#include "engine/scene/GameObject.h"

namespace eng {
class Animator;
class PathFollower;
}  // namespace eng

class ObstacleMovement : public eng::Behaviour<ObstacleMovement> {
 public:
  static constexpr const char* TypeName = "ObstacleMovement";

  float obstacleSpeed = 2.5f;
  float obstacleEmptyingSpeed = 1.8f;
  bool isFishObstacle = false;
  bool isFishUp = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void ChangeSpeed();
  void FishIsUp() { isFishUp = true; }
  void ResetFish() { isFishUp = false; }
  void StopAnimation();
  void RemoveObstacle();

 private:
  void EnterPath();
  bool wayPointReached = false;
  eng::Ref<eng::Animator> _anim;
  eng::Ref<eng::PathFollower> _pathFollower;
  float obsspeed = 0;
};
