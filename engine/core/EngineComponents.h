#pragma once
// Registers the engine's own component types for scene data.
namespace eng {
class ComponentRegistry;
void RegisterEngineComponents(ComponentRegistry& r);
}  // namespace eng
