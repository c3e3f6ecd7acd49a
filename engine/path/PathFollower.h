#pragma once
// Moves its object along a BezierPath at a speed, in scaled time unless told otherwise.
#include "engine/path/BezierPath.h"
#include "engine/scene/Component.h"

namespace eng {

// What a follower does when it reaches the end of an open path.
enum class PathEnd { Stop = 0, Loop = 1, Destroy = 2 };

class PathFollower : public Behaviour<PathFollower> {
 public:
  static constexpr const char* TypeName = "PathFollower";

  Ref<BezierPath> path;
  float speed = 5.f;  // units per second
  PathEnd endOfPath = PathEnd::Stop;
  // Turns the object so that its forward (+z) points along the path.
  bool faceAlongPath = false;
  bool useUnscaledTime = false;
  // Follows `path` from its start when the component first runs.
  bool playOnStart = false;

  // Follows p from its start, moving; the object is placed on the start at once.
  void setPath(Ref<BezierPath> p);
  void setSpeed(float s) { speed = s; }
  // Resumes or pauses the movement where it stands.
  void play() { moving_ = true; }
  void stop() { moving_ = false; }
  bool isMoving() const { return moving_; }
  // True once an open path has been run to its end (and the follower stopped there).
  bool reachedEnd() const { return reachedEnd_; }

  float distanceTravelled() const { return distance_; }
  // Jumps to a distance along the path and places the object there.
  void setDistance(float d);
  // Index of the last control point passed (0 at the start).
  int currentWaypointIndex() const;

  void Start() override;
  void Update() override;
  void fields(Fields& f) override;
  void methods(Methods& m) override;

 private:
  void place();

  float distance_ = 0.f;
  bool moving_ = false;
  bool reachedEnd_ = false;
};

}  // namespace eng
