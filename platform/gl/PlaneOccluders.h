#pragma once
// Opaque planes seen from above (the water, the ground) hide whatever lies wholly beneath them
// inside their edges: such shapes are left out of the frame instead of being drawn over.
#include <cstddef>
#include <vector>

#include "platform/gl/FrameDesc.h"

namespace plat {

// Opaque level planes at one height laid over each other (two worlds' water while the camera
// moves on): the one whose centre is farther from the eye is cut back to the part the other
// does not cover, or left out when that is nothing. Only planes square to the world axes.
void trimOverlappingPlanes(std::vector<ShapeInstance>& shapes, const glm::vec3& eye);

// An opaque box standing over an opaque level plane (the dock over the water) hides the plane
// under most of its footprint: that part is cut out of the plane, which is split into up to four
// rectangles around it, appended to shapes. Only what every line of sight from the eye reaches
// through the box is cut (less than the footprint where the box stands above the plane), only
// for boxes and planes square to the world axes, and only where the box lies beyond the near
// clipping plane. Perspective views only; small boxes are left alone.
void cutPlanesUnderBoxes(std::vector<ShapeInstance>& shapes, const CameraDesc& camera);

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
