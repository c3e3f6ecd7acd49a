#pragma once
// Every passenger's idle variations, and its jump when the queue sends it: board the ship in the
// jump area, hit an obstacle, or miss into the water. On emptying levels it also leaves a ship.
#include "engine/scene/GameObject.h"

namespace eng {
class Animator;
class ParticleSystem;
}  // namespace eng

class PassengerAnimation : public eng::Behaviour<PassengerAnimation> {
 public:
  static constexpr const char* TypeName = "PassengerAnimation";

  float speedToJump = 0.2f;
  eng::Ref<eng::ParticleSystem> particle_SmokePuff;
  eng::Ref<eng::GameObject> particle_Water_Fall;
  eng::Ref<eng::GameObject> textValue;
  eng::Ref<eng::GameObject> particle_Hit_Obstacle;
  int coinValue = 1;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void AnimatePassenger();
  void AnimateToShip();
  void AnimateOutOffShip();
  void StartEndGame();
  void PlaySmokeParticle();

  bool isDeadForTest() const { return isDead; }

 private:
  void JumpSound();
  void Board();
  void Hit(float throwTime, float fallTime);
  void Miss();
  void Struck(float fallTime);
  void Sink();
  void Splash();
  void SinkSlowly();
  void Play(const char* state);

  eng::Ref<eng::Animator> _anim;
  bool isDead = false;
};
