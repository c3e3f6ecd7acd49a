#pragma once
// How much of each listed object a finished frame shows. The frame's shapes carry an owner
// (FrameDesc::owners, 0 for none); the renderer draws the frame again with one flat colour per
// owner, once whole and once per owner alone, and counts what stays uncovered by other shapes
// and by the UI. The pieces here are the CPU side: ids as colours, bounds on screen, counting.
#include <cstdint>
#include <vector>

#include "platform/gl/FrameDesc.h"

namespace plat {

struct ObjectVisibility {
  // The object's outline projected to the view, in view pixels (origin bottom-left); it may
  // reach past the view's edges. Empty when nothing of it is in front of the camera.
  UiRect screenRect;
  bool hasRect = false;
  long drawnPixels = 0;   // drawn alone, inside the view
  long visiblePixels = 0;  // of those, still the object's in the finished frame
  // visiblePixels / drawnPixels; 0 when it draws nothing inside the view.
  float visibleShare() const { return drawnPixels > 0 ? float(visiblePixels) / float(drawnPixels) : 0.0f; }
};

// Owner n (1..) as an opaque RGB colour that survives an 8-bit target exactly, and back.
glm::vec4 ownerColor(uint32_t owner);
uint32_t ownerOfPixel(const uint8_t* rgba);

// Grows rect (in view pixels) by the outline of a shape seen through camera in a view of
// width x height; false when no vertex is in front of the camera.
bool addShapeBounds(const CameraDesc& camera, const ShapeInstance& shape, int width, int height, UiRect& rect,
                    bool& hasRect);

// A shape that is translucent enough to see through hides nothing and is not counted.
inline constexpr float kSeeThroughAlpha = 0.5f;

}  // namespace plat
