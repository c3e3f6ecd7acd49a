#pragma once
// The element money generators of one world scene.
#include "engine/scene/GameObject.h"

class ElementsUnlocks : public eng::Behaviour<ElementsUnlocks> {
 public:
  static constexpr const char* TypeName = "ElementsUnlocks";

  // Every bought element of the scene starts paying coins at its interval.
  void StartAllGenerators() { ++startsForTest; }
  // Places the scene's bought elements.
  void ActiveStart() { ++activeStartsForTest; }
  // Every element stops paying.
  void StopAllGenerators() { ++stopsForTest; }

  int startsForTest = 0;
  int stopsForTest = 0;
  int activeStartsForTest = 0;
};
