#pragma once
// Reads what the engine's scene holds after a frame (camera, light, fog, sky, shapes, particles,
// UI) into a FrameDesc for the renderer. Reuses the FrameDesc's storage: no allocation once warm.
#include <glm/glm.hpp>

#include "platform/gl/FrameDesc.h"

namespace eng {
class Engine;
}

namespace plat {

// width and height are the drawable in pixels; the UI is laid out in points of the same aspect.
void ExtractFrame(eng::Engine& e, int width, int height, FrameDesc& out);

}  // namespace plat
