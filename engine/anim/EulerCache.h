#pragma once
// QuatFromEuler for one rotation track, remembering the last angles it turned: an axis whose angle
// kept its bits keeps its quaternion, so a track that turns about one axis (most do) pays for one
// sine and cosine a frame, and a track that holds still for none. The operations that remain are
// QuatFromEuler's, in its order, so the result has the same bits.
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/PortableMath.h"

namespace eng {

class EulerCache {
 public:
  const glm::quat& rotation(const glm::vec3& degrees) {
    const bool sameX = primed_ && sameBits(degrees.x, degrees_.x);
    const bool sameY = primed_ && sameBits(degrees.y, degrees_.y);
    const bool sameZ = primed_ && sameBits(degrees.z, degrees_.z);
    if (sameX && sameY && sameZ) return q_;
    const glm::vec3 r = glm::radians(degrees);
    if (!sameX) qx_ = angleAxis(r.x, glm::vec3(1, 0, 0));
    if (!sameY) qy_ = angleAxis(r.y, glm::vec3(0, 1, 0));
    if (!sameZ) qz_ = angleAxis(r.z, glm::vec3(0, 0, 1));
    if (!sameX || !sameY) qyx_ = qy_ * qx_;
    q_ = qyx_ * qz_;
    degrees_ = degrees;
    primed_ = true;
    return q_;
  }

 private:
  // pmath::angleAxis, inline (the tests hold the two to the same bits).
  static glm::quat angleAxis(float angle, const glm::vec3& axis) {
    float s, c;
    pmath::sincos(angle * 0.5f, s, c);
    return glm::quat(c, axis * s);
  }
  // Through integers (the web's standard library has no bit_cast); compiles to a compare.
  static bool sameBits(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
  }

  glm::vec3 degrees_{0.f};
  glm::quat qx_{1, 0, 0, 0}, qy_{1, 0, 0, 0}, qz_{1, 0, 0, 0}, qyx_{1, 0, 0, 0}, q_{1, 0, 0, 0};
  bool primed_ = false;
};

}  // namespace eng
