#pragma once
// Components and objects as JSON, for the state snapshot and for comparing scenes. The shape is
// the scene-data shape: fields under their own names, vectors and colours as lists, object
// references as "@Path" (scene object) or "#Path" (template object), component references as
// "@Path:Type", a dead or empty reference as null.
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

namespace eng {

// The fields a component lists in fields(), by name.
nlohmann::json dumpFields(const Component& c);
// An object with its transform (rotation as Euler degrees), components and children.
nlohmann::json dumpObject(const GameObject& o);
// "@Path" or "#Path".
std::string referenceText(const GameObject& o);

}  // namespace eng
