#pragma once
// A smooth curve through control points: cubic bezier segments whose handles follow the
// neighbouring points, sampled into world-space points with cumulative lengths.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

class BezierPath : public Behaviour<BezierPath> {
 public:
  static constexpr const char* TypeName = "BezierPath";

  BezierPath() = default;
  // A copy samples its own curve: it may stand somewhere else.
  BezierPath(const BezierPath& o)
      : Behaviour(o), controlPoints(o.controlPoints), resolution(o.resolution), closed(o.closed) {}

  // Anchors (waypoints) of the curve, in the object's local space.
  std::vector<glm::vec3> controlPoints;
  // Samples per segment.
  int resolution = 16;
  // Joins the last control point back to the first.
  bool closed = false;

  // Rebuilds the sampled curve from the control points and the object's current transform.
  // Call it after moving the object or changing the points; the first query does it once.
  void CalculatePoints();

  // World length of the sampled curve.
  float length() const;
  // World point at a distance along the curve, clamped to [0, length].
  glm::vec3 pointAtDistance(float distance) const;
  // Unit direction of travel at a distance (zero for a curve without length).
  glm::vec3 directionAtDistance(float distance) const;
  int waypointCount() const;
  // Distance along the curve at which waypoint i lies.
  float waypointDistance(int i) const;
  // Index of the last waypoint at or before the distance.
  int waypointIndexAtDistance(float distance) const;

  // The sampled curve: world points and the distance from the start to each of them.
  const std::vector<glm::vec3>& points() const;
  const std::vector<float>& cumulativeLengths() const;

  // The cubic segment from control point i to the next, at t in [0, 1], in local space.
  glm::vec3 evaluateLocal(int segment, float t) const;
  int segmentCount() const;

  void fields(Fields& f) override;
  void methods(Methods& m) override;

 private:
  void ensure() const;
  glm::vec3 control(int i) const;  // with the end rules of open and closed curves

  // The sampled cache; rebuilt by CalculatePoints, kept across calls to reuse its storage.
  mutable std::vector<glm::vec3> points_;
  mutable std::vector<float> lengths_;
  mutable std::vector<float> waypointDistances_;
  mutable bool computed_ = false;
};

}  // namespace eng
