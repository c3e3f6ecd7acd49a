#pragma once
// Opaque planes seen from above (the water, the ground) hide whatever lies wholly beneath them
// inside their edges: such shapes are left out of the frame instead of being drawn over.
#include <cstddef>
#include <vector>

#include "platform/gl/FrameDesc.h"

namespace plat {

class PlaneOccluders {
 public:
  // Finds the frame's opaque planes that face the camera. Reuses its storage.
  void collect(const FrameDesc& frame);
  // Whether shape i lies wholly beneath one of them, every line of sight to it crossing that
  // plane inside its edges and beyond the near clipping plane.
  bool hides(const FrameDesc& frame, size_t i) const;
  size_t count() const { return planes_.size(); }

 private:
  struct Plane {
    size_t index;
    glm::mat4 toLocal;  // world to the unit plane's frame (y 0, x and z within +-5)
    glm::mat4 toWorld;
    glm::vec3 eye;      // the camera there
  };
  std::vector<Plane> planes_;
  glm::vec4 viewZ_{0.0f};
  float near_ = 0.0f;
};

}  // namespace plat
