#pragma once
// Moves an obstacle along the obstacle path; a fish leaps at the leap points.
#include "engine/scene/GameObject.h"

class ObstacleMovement : public eng::Behaviour<ObstacleMovement> {
 public:
  static constexpr const char* TypeName = "ObstacleMovement";

  bool isFishObstacle = false;
  bool isFishUp = false;

  void fields(eng::Fields& f) override { f("isFishObstacle", isFishObstacle); }
};
