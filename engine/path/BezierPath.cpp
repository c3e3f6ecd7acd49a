/*
 * Samples a smooth curve through the control points into a world-space polyline and answers
 * questions about it by distance travelled. CalculatePoints fills three caches together: the
 * points, the running length at each point, and the distance of each waypoint. The const queries
 * build them on first use through ensure and then search them. Later changes to the control
 * points, the resolution or the transform show only after CalculatePoints runs again.
 */
#include "engine/path/BezierPath.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace eng {

void BezierPath::fields(Fields& f) {
  f("controlPoints", controlPoints);
  f("resolution", resolution, {.min = 1, .max = 1000});
  f("closed", closed);
}

void BezierPath::methods(Methods& m) { m("CalculatePoints", &BezierPath::CalculatePoints); }

// A closed path has one more segment, from the last point back to the first: four points give 4
// segments closed and 3 open. Fewer than two points give none, closed or not.
int BezierPath::segmentCount() const {
  const int n = static_cast<int>(controlPoints.size());
  if (n < 2) return 0;
  return closed ? n : n - 1;
}

// Accepts indices just outside the list, since evaluateLocal asks for the neighbours on both sides
// of a segment. An open path needs at least two points for the mirrored ends.
glm::vec3 BezierPath::control(int i) const {
  const int n = static_cast<int>(controlPoints.size());
  // The remainder of a negative index is negative in C++, hence the added n: with four points, -1
  // becomes 3.
  if (closed) return controlPoints[static_cast<size_t>(((i % n) + n) % n)];
  // Open ends mirror their neighbour, so the curve leaves and arrives along the end segments.
  if (i < 0) return 2.f * controlPoints[0] - controlPoints[1];
  if (i >= n) return 2.f * controlPoints[static_cast<size_t>(n - 1)] - controlPoints[static_cast<size_t>(n - 2)];
  return controlPoints[static_cast<size_t>(i)];
}

// Evaluates one cubic Bezier segment from control(segment) to control(segment + 1), in the
// object's local space, with t running from 0 to 1.
glm::vec3 BezierPath::evaluateLocal(int segment, float t) const {
  const glm::vec3 p0 = control(segment - 1), p1 = control(segment), p2 = control(segment + 1),
                  p3 = control(segment + 2);
  // Handles along the neighbours' chord (Catmull-Rom directions), a third of this segment
  // long: uneven spacing does not overshoot, and a repeated point stays a point.
  const float len = glm::distance(p1, p2);
  auto tangent = [&](const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float l = glm::length(d);
    // When the two neighbours coincide, the segment's own direction stands in; if that has no
    // length either, the handle collapses onto its anchor instead of dividing by zero.
    return l > 1e-6f ? d / l : (len > 1e-6f ? (p2 - p1) / len : glm::vec3(0.f));
  };
  const glm::vec3 b1 = p1 + tangent(p0, p2) * (len / 3.f);
  const glm::vec3 b2 = p2 - tangent(p1, p3) * (len / 3.f);
  const float u = 1.f - t;
  return u * u * u * p1 + 3.f * u * u * t * b1 + 3.f * u * t * t * b2 + t * t * t * p2;
}

void BezierPath::CalculatePoints() {
  points_.clear();
  lengths_.clear();
  waypointDistances_.clear();
  // Set before the early return, so that an empty path also counts as computed and is not rebuilt
  // at each query.
  computed_ = true;
  if (controlPoints.empty()) return;
  const glm::mat4 m = gameObject().transform.localToWorld();
  // Points are transformed before they are measured, so the distances are world lengths and
  // include the object's scale.
  auto toWorld = [&](const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.f)); };
  // The field limits do not bind values set from code, and res is a divisor below. Each segment
  // adds res points: 3 segments at resolution 10 give 31 points with the first.
  const int res = std::max(1, resolution);
  const int segs = segmentCount();
  // Keeps points_ and lengths_ the same size, with the first length 0 and the rest never
  // decreasing, which the binary searches rely on.
  auto push = [&](const glm::vec3& p) {
    lengths_.push_back(points_.empty() ? 0.f : lengths_.back() + glm::distance(points_.back(), p));
    points_.push_back(p);
  };
  push(toWorld(controlPoints[0]));
  for (int s = 0; s < segs; ++s) {
    // Recorded before the segment's samples are pushed, so it is the distance of the segment's
    // starting anchor.
    waypointDistances_.push_back(lengths_.back());
    for (int k = 1; k < res; ++k) push(toWorld(evaluateLocal(s, static_cast<float>(k) / static_cast<float>(res))));
    // The anchor itself, exactly: the curve passes through every control point.
    push(toWorld(control(s + 1)));
  }
  // A lone control point still counts as one waypoint, at distance 0.
  if (segs == 0) waypointDistances_.push_back(0.f);
  // An open curve ends on its last waypoint; a closed one ends back on the first.
  if (!closed && segs > 0) waypointDistances_.push_back(lengths_.back());
}

void BezierPath::ensure() const {
  if (!computed_) const_cast<BezierPath*>(this)->CalculatePoints();
}

float BezierPath::length() const {
  ensure();
  return lengths_.empty() ? 0.f : lengths_.back();
}

// The returned reference is to the cache itself, so the next CalculatePoints changes its contents.
const std::vector<glm::vec3>& BezierPath::points() const {
  ensure();
  return points_;
}

const std::vector<float>& BezierPath::cumulativeLengths() const {
  ensure();
  return lengths_;
}

int BezierPath::waypointCount() const {
  ensure();
  return static_cast<int>(waypointDistances_.size());
}

float BezierPath::waypointDistance(int i) const {
  ensure();
  if (waypointDistances_.empty()) return 0.f;
  return waypointDistances_[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(waypointDistances_.size()) - 1))];
}

// Gives the last waypoint already reached, or 0 for a distance before the start. With waypoints at
// 0, 10 and 20, a distance of 10 gives 1 and 9 gives 0.
int BezierPath::waypointIndexAtDistance(float d) const {
  ensure();
  if (waypointDistances_.empty()) return 0;
  // A hair of tolerance, so that standing exactly on a waypoint counts as having passed it.
  const float eps = 1e-4f * std::max(1.f, length());
  const auto it = std::upper_bound(waypointDistances_.begin(), waypointDistances_.end(), d + eps);
  return std::max(0, static_cast<int>(it - waypointDistances_.begin()) - 1);
}

glm::vec3 BezierPath::pointAtDistance(float d) const {
  ensure();
  if (points_.empty()) return gameObject().transform.position();
  if (points_.size() == 1 || d <= 0.f) return points_.front();
  if (d >= lengths_.back()) return points_.back();
  // The earlier returns leave d strictly between 0 and the total, so i is at least 1 and a valid
  // index. With lengths 0, 4 and 10, d = 7 finds i = 2 and t = 0.5.
  const size_t i = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin());
  const float span = lengths_[i] - lengths_[i - 1];
  const float t = span > 0.f ? (d - lengths_[i - 1]) / span : 0.f;
  return glm::mix(points_[i - 1], points_[i], t);
}

// Returns a unit vector, or zero when the path has no extent, so callers must be ready for a zero
// direction.
glm::vec3 BezierPath::directionAtDistance(float d) const {
  ensure();
  if (points_.size() < 2) return glm::vec3(0.f);
  const float len = lengths_.back();
  size_t i = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), std::clamp(d, 0.f, len)) -
                                 lengths_.begin());
  // At the very end the search runs past the last point; the clamp brings it back to the final
  // span.
  i = std::clamp<size_t>(i, 1, points_.size() - 1);
  // Skip zero-length spans (repeated control points).
  for (size_t j = i; j < points_.size(); ++j) {
    const glm::vec3 v = points_[j] - points_[j - 1];
    if (glm::dot(v, v) > 1e-12f) return glm::normalize(v);
  }
  // Nothing ahead has length, as when the path ends on repeated points, so the nearest usable span
  // behind gives the direction.
  for (size_t j = i; j >= 1; --j) {
    const glm::vec3 v = points_[j] - points_[j - 1];
    if (glm::dot(v, v) > 1e-12f) return glm::normalize(v);
  }
  return glm::vec3(0.f);
}

}  // namespace eng
