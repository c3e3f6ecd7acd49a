/*
 * Turns the enabled colliders under an object into boxes and steps a moving box along a straight
 * line against them; both frame counts share one loop and differ only in the answer they wait for.
 */
#include "app/BotSight.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"

namespace app {

void JumpAreaBoxes(eng::GameObject& area, Boxes& out) {
  out.clear();
  std::vector<eng::BoxCollider*> colliders;
  area.GetComponentsInChildren<eng::BoxCollider>(colliders);
  for (eng::BoxCollider* c : colliders)
    if (c->enabled()) out.push_back(eng::physics::bounds(c->worldShape()));
}

bool Touches(const eng::physics::Aabb& b, const Boxes& areas) {
  for (const eng::physics::Aabb& a : areas) {
    bool overlap = true;
    // Strict comparisons, so boxes that only share a face count as meeting.
    for (int k = 0; k < 3; ++k)
      if (b.max[k] < a.min[k] || b.min[k] > a.max[k]) overlap = false;
    if (overlap) return true;
  }
  // With no areas nothing is met: FramesUntilClear gives 0 and FramesUntilTouch limit + 1.
  return false;
}

namespace {
// k = 0 tests the box where it stands. Moving 1 a frame along x, a box with max x at 0 meets an
// area that begins at x = 2.5 at k = 3.
int firstFrame(eng::physics::Aabb b, const glm::vec3& step, const Boxes& areas, int limit, bool touching) {
  for (int k = 0; k <= limit; ++k) {
    if (Touches(b, areas) == touching) return k;
    b.min += step;
    b.max += step;
  }
  return limit + 1;
}
}  // namespace

int FramesUntilClear(eng::physics::Aabb b, const glm::vec3& step, const Boxes& areas, int limit) {
  return firstFrame(b, step, areas, limit, false);
}

int FramesUntilTouch(eng::physics::Aabb b, const glm::vec3& step, const Boxes& areas, int limit) {
  return firstFrame(b, step, areas, limit, true);
}

}  // namespace app
