#pragma once
// Puts ships on the water: the active boat skin's set, at random intervals while the level is
// not finished, one key ship per level at most, the fever ship, and clearing the water.
#include <vector>

#include "engine/scene/GameObject.h"

class Skins;
struct Level;

class ShipGenerator : public eng::Behaviour<ShipGenerator> {
 public:
  static constexpr const char* TypeName = "ShipGenerator";
  static eng::Ref<ShipGenerator> instance;

  std::vector<eng::Ref<eng::GameObject>> shipsToGenarate;
  std::vector<eng::Ref<Skins>> gameSkins;
  eng::Ref<eng::GameObject> feverGenerator;
  eng::Ref<eng::GameObject> feverShipTemplate;
  eng::Ref<eng::GameObject> gameKeys;
  float repeatTime_Min = 2;
  float repeatTime_Max = 4;

  void Awake() override { instance = ref<ShipGenerator>(); }
  void Start() override;
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void StartGeneartingShips();
  void GenerateNewBoats();
  void GenearteShip();
  void GenearteFeverShip();
  void RemoveAllShips();
  eng::Routine ShiGenerateFunction();

  bool addPlaneForTest() const { return addPlane; }
  // The range the next interval between two ships is drawn from.
  float IntervalMin() const;
  float IntervalMax() const;

 private:
  const Level* SpacedLevel() const;
  void ChooseBoatSet();
  bool addPlane = false;
};
