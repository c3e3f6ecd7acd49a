#pragma once
// Scene data: builds a scene's templates and objects from a JSON file, after checking all of it.
//
//   {
//     "templates": [ OBJECT, ... ],   // object trees kept out of play, copied by Instantiate
//     "objects":   [ OBJECT, ... ]    // the scene's objects, created and woken in this order
//   }
//   OBJECT = { "name": "Dock",                      // required; not empty, no '/'
//              "tag": "Untagged", "layer": 0, "active": true,
//              "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//              "components": [ { "type": "JumpArea", "enabled": true, FIELD: VALUE, ... } ],
//              "children": [ OBJECT, ... ] }
//
// A component's fields sit beside "type" (so "type" and "enabled" are not field names). Values:
// int (a whole number), float, bool, string, vec2/vec3 as [x, y(, z)], a colour as [r, g, b(, a)]
// in 0..1 or "#RRGGBB" / "#RRGGBBAA", lists as JSON lists, records as JSON objects, enums as ints.
// References: "@Path/To/Object" names a scene object, "#Template" or "#Template/Child" a template
// object; a Ref<GameObject> takes either, null empties it. A Ref<T> names an object and gets
// its first component of type T (assets such as clips are components on templates: "#JumpClip").
// The limits a field declares (FieldLimits) are checked; a list's min and max apply to its numbers.
//
// Everything is checked before play: the scene is built unwoken, and if anything is wrong it is
// removed again before anyone sees it. Each problem is one line "FILE: json/path: what is wrong",
// json/path being the way down from the top of the file by key and list index
// (objects/3/components/1/levels/0/personsInLevel), as `jq` would follow it; malformed JSON is
// "FILE: line L, column C: malformed JSON: why". Lines come in file order within each stage:
// structure (objects, keys, component types), then fields and references, then the components'
// own checks (Fields::check), which run on a fully wired scene and are skipped for a component
// whose fields were already reported. A key given twice is an error. Sibling objects may share a
// name, but a reference through such a shared path is an error.
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneData.h"
#include "engine/scene/Scene.h"

namespace eng {

struct LoadResult {
  std::vector<std::string> errors;  // empty when the scene was built
  size_t objects = 0;               // scene objects created, children included
  size_t templates = 0;             // template objects created, children included
  bool ok() const { return errors.empty(); }
};

// Builds parsed scene data into the scene inside beginLoad()/endLoad(): templates, then objects
// in file order, all fields and references set before the first Awake. On any problem the scene
// is left as it was and the result lists every problem found.
LoadResult loadScene(Scene& scene, const ComponentRegistry& types, const SceneData& data);
// Reads and parses FILE, then builds it.
LoadResult loadScene(Scene& scene, const ComponentRegistry& types, const std::string& file);
// The same from text already in memory; label stands for the file name in the messages.
LoadResult loadSceneFromString(Scene& scene, const ComponentRegistry& types, const std::string& text,
                               const std::string& label);

}  // namespace eng
