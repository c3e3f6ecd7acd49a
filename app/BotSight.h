#pragma once
// What a bot can see of the jump area: its switched-on boxes, whether a box meets them, and how
// many frames a box moving at its present velocity takes to meet them or to leave them.
#include <vector>

#include "engine/physics/Geometry.h"

namespace eng {
class GameObject;
}

namespace app {

using Boxes = std::vector<eng::physics::Aabb>;

// The enabled box colliders under the jump areas' object (the area in use is the one switched on).
void JumpAreaBoxes(eng::GameObject& area, Boxes& out);
bool Touches(const eng::physics::Aabb& b, const Boxes& areas);
// The first k in [0, limit] at which the box moved by k * step no longer meets the areas;
// limit + 1 when it is still inside after limit frames (a stopped box never leaves).
int FramesUntilClear(eng::physics::Aabb b, const glm::vec3& step, const Boxes& areas, int limit);
// The first k in [0, limit] at which the box moved by k * step meets the areas; limit + 1 if none.
int FramesUntilTouch(eng::physics::Aabb b, const glm::vec3& step, const Boxes& areas, int limit);

}  // namespace app
