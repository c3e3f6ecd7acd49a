#pragma once
// A reel of the chest prizes' pictures: one cell per picture in a row, turning slowly, each
// cell fading towards the ends of the row, so that the chest panel shows what a chest may hold.
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {
class Image;
class RectTransform;
class Sprite;
}  // namespace eng

class SlotMachine : public eng::Behaviour<SlotMachine> {
 public:
  static constexpr const char* TypeName = "SlotMachine";

  float SlotMachineSpeed = 40;  // reference units a second, real time; 0 stands still
  eng::Ref<eng::RectTransform> slotMachinePrizesHolder;
  eng::Ref<eng::GameObject> slotMachineItem;
  std::vector<eng::Ref<eng::Sprite>> prizeSprites;
  float cellSpacing = 80;  // the holder has no layout: cells stand in a row this far apart

  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;
  void Start() override { SlotMachineStart(); }
  void Update() override;

  // Fills the strip afresh: one cell per picture, in order.
  void SlotMachineStart();
  int cellCount() const { return static_cast<int>(cells.size()); }

 private:
  void place();
  std::vector<eng::Ref<eng::GameObject>> cells;
  std::vector<eng::Image*> images;  // reused each frame
  float offset = 0;
};
