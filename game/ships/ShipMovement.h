#pragma once
// Sails a ship from its spawn point onto its lane, removes it when it has passed, keeps its seats
// (boarding, and emptying on emptying levels) and hands a carried key to the HUD.
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {
class MeshRenderer;
class Material;
class ParticleSystem;
class PathFollower;
}  // namespace eng
class Rotate;

class ShipMovement : public eng::Behaviour<ShipMovement> {
 public:
  static constexpr const char* TypeName = "ShipMovement";

  std::vector<eng::Ref<eng::GameObject>> pessengerPositions;
  int filledPostion = 0;
  bool maxReached = false;
  eng::Ref<eng::GameObject> shipModelTransform;
  eng::Ref<eng::ParticleSystem> particle_Splash_Foam;
  bool feverShip = false;
  eng::Ref<eng::MeshRenderer> model;
  float shipSpeed = 0;
  eng::Ref<eng::GameObject> keyShipObject;
  bool keyTaken = false;
  bool isPlane = false;
  eng::Ref<Rotate> _planePropeller;
  float timerJumpReseter = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const eng::Collision& c) override;
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void ChangeSpeed();
  void FillPostion();
  void UnFillPosition();
  void UnFillPositionByTime();
  void RemoveRaft();
  void CanHold(eng::Ref<eng::Material> Mat);

  bool wayPointReachedForTest() const { return wayPointReached; }
  int positionsUnfilledForTest() const { return positionsUnfilled; }

 private:
  void EnterPath();
  void TakeKey();

  bool wayPointReached = false;
  eng::Ref<eng::PathFollower> _pathFollower;
  int positionsUnfilled = 0;
};
