#pragma once
// Reads what the engine's scene holds after a frame (camera, light, fog, sky, shapes, particles,
// UI) into a FrameDesc for the renderer. Reuses the FrameDesc's storage: no allocation once warm.
#include <glm/glm.hpp>

#include "platform/gl/FrameDesc.h"
#include "platform/gl/PictureAtlas.h"

#include <unordered_map>
#include <vector>

namespace eng {
class Engine;
class Text;
class Transform;
}  // namespace eng

namespace plat {

class FrameExtractor {
 public:
  // width and height are the drawable in pixels; the UI is laid out in points of the same aspect.
  void extract(eng::Engine& e, int width, int height, FrameDesc& out);

  // Objects whose shapes (their own and their descendants') the next extracts mark in
  // FrameDesc::owners, numbered from 1 in this order; a listed object inside another listed
  // one keeps its own shapes. Empty: no owners are marked.
  void setOwners(const std::vector<const eng::Transform*>& objects);

 private:
  std::vector<eng::Text*> labels3d_;  // reused: a warm frame allocates nothing
  PictureAtlas pictures_;
  std::unordered_map<const eng::Transform*, uint32_t> owners_;
};

}  // namespace plat
