#pragma once
// A small scene built in code that exercises the engine: objects on a path, tweens, a trigger
// zone and a routine. It stands behind --scene demo.
namespace eng {
class Engine;
}

namespace app {

void RegisterDemoScene(eng::Engine& e);

}  // namespace app
