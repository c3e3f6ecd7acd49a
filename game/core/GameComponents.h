#pragma once
// Registers the game's component types for scene data.
namespace eng {
class ComponentRegistry;
}

void RegisterGameComponents(eng::ComponentRegistry& r);
