/*
 * Advances a distance along a BezierPath on each Update and turns it into the object's position
 * and, if asked, its rotation. setPath and setDistance change that distance and place the object
 * at once, while Update runs only when moving_ is set and then wraps or ends the run. They all
 * write the transform through place(), which needs a non-null path.
 */
#include "engine/path/PathFollower.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

void PathFollower::fields(Fields& f) {
  f("path", path);
  f("speed", speed);
  f("endOfPath", endOfPath, {.min = 0, .max = 2});
  f("faceAlongPath", faceAlongPath);
  f("useUnscaledTime", useUnscaledTime);
  f("playOnStart", playOnStart);
}

void PathFollower::methods(Methods& m) {
  m("Play", &PathFollower::play);
  m("Stop", &PathFollower::stop);
  m("SetSpeed", &PathFollower::setSpeed);
}

void PathFollower::Start() {
  if (playOnStart && path) setPath(path);
}

void PathFollower::setPath(Ref<BezierPath> p) {
  path = p;
  distance_ = 0.f;
  reachedEnd_ = false;
  moving_ = true;
  if (path) place();
}

void PathFollower::setDistance(float d) {
  // Only the lower end is clamped here; pointAtDistance limits the upper one. moving_ is left
  // alone, so a stopped follower jumps but stays stopped.
  distance_ = std::max(0.f, d);
  reachedEnd_ = false;
  if (path) place();
}

int PathFollower::currentWaypointIndex() const { return path ? path->waypointIndexAtDistance(distance_) : 0; }

void PathFollower::Update() {
  if (!moving_ || !path) return;
  const Time& t = scene().time();
  const float dt = useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
  const float len = path->length();
  distance_ += speed * dt;
  if (distance_ < 0.f) distance_ = 0.f;
  if (distance_ >= len) {
    // The remainder keeps the overshoot: on a length of 10, a distance of 10.3 becomes 0.3. A zero
    // length takes the other branch, since fmod by zero gives NaN.
    if ((path->closed || endOfPath == PathEnd::Loop) && len > 0.f) {
      distance_ = std::fmod(distance_, len);
    } else {
      distance_ = len;
      moving_ = false;
      reachedEnd_ = true;
      place();
      if (endOfPath == PathEnd::Destroy) scene().Destroy(gameObject());
      return;
    }
  }
  place();
}

void PathFollower::place() {
  Transform& tr = transform();
  tr.setPosition(path->pointAtDistance(distance_));
  if (faceAlongPath) {
    const glm::vec3 dir = path->directionAtDistance(distance_);
    if (glm::dot(dir, dir) > 0.f) {
      // Keep the object upright unless the path runs straight up or down.
      const glm::vec3 up = std::fabs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      tr.setRotation(glm::quatLookAtLH(dir, up));
    }
  }
}

}  // namespace eng
