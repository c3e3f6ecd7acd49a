#pragma once
// The state snapshot's "visibility" list: for each ship, obstacle, passenger off the dock, the
// booth, the tunnel and the zip line, where it is on screen and how much of it the finished
// frame shows. Needs a renderer, so only the desktop game (and tests with a GL context) add it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng
namespace plat {
class FrameExtractor;
class Renderer;
}  // namespace plat

namespace app {

struct VisibilityTarget {
  eng::GameObject* object = nullptr;
  std::string kind;  // ship, obstacle, passenger, booth, tunnel, zipLine
};

// The objects measured, in a stable order: ships, obstacles, passengers, then the set pieces.
std::vector<VisibilityTarget> VisibilityTargets(eng::Engine& e);

// Draws the current frame's ids at width x height (the letterboxed view's pixels) and lists
// every target as {"path", "tag", "kind", "screenRect": [x, y, w, h] in the ui list's points
// (origin bottom-left), "visibleShare": 0..1}, plus "jumpTarget" for ships, "inJumpArea" and
// "fish" for obstacles, "missed" for passengers. Null when the passes could not be drawn.
nlohmann::json VisibilityState(eng::Engine& e, plat::Renderer& r, plat::FrameExtractor& x, int width, int height);

}  // namespace app
