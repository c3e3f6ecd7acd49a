#pragma once
// Where the sky can show at all: the rows at the bottom of the view that an opaque plane covers
// from edge to edge (the water, the ground) hide it, so the sky's quad stops above them. On a
// software rasteriser every row of a full-view quad costs, even where the depth test fails.
#include <vector>

#include "platform/gl/FrameDesc.h"

namespace plat {

class SkyCover {
 public:
  // The height in normalised device coordinates (-1 bottom .. 1 top) below which every pixel
  // of the view is covered by one of the frame's opaque planes; -1 when none covers the bottom.
  // Reuses its buffers: no allocation once warm.
  float floor(const FrameDesc& frame);

 private:
  struct Span {
    float lo, hi;
  };
  std::vector<Span> spans_;
  std::vector<glm::vec4> poly_, scratch_;
  std::vector<glm::vec2> ndc_;
};

}  // namespace plat
