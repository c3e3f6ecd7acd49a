#pragma once
// Turns the one-finger hold into passenger moves and keeps the jump target: the ship and the
// obstacle inside the jump area. Also counts full ships towards the fever and drives the first
// level's tutorial.
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {
class Material;
}

class Player : public eng::Behaviour<Player> {
 public:
  static constexpr const char* TypeName = "Player";
  static eng::Ref<Player> instance;

  eng::Ref<eng::GameObject> currentShipToJump;
  eng::Ref<eng::GameObject> activeObstacle;
  eng::Ref<eng::Material> regularMaterial;
  eng::Ref<eng::Material> canHoldMaterial;
  int feverShipCount = 0;
  bool buttonPressed = false;

  void Awake() override;
  void Start() override { buttonPressed = false; }
  void Update() override;
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void RefreshTutorial();
  void AddFeverShip();

  bool firstPlayForTest() const { return firstPlay; }
  bool tutorialOnForTest() const { return tutorialOn; }
  bool timScaleReseterForTest() const { return timScaleReseter; }

 private:
  void TrackObstacle(eng::GameObject& o);
  void EndHold(bool playing);
  void TakeTarget(eng::GameObject& ship);

  // Every ship now inside the jump area, in the order they came in; the target is the latest.
  std::vector<eng::Ref<eng::GameObject>> shipsInArea_;

  bool firstPlay = false;
  bool tutorialOn = false;
  bool timScaleReseter = false;
};
