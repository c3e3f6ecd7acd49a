/*
 * Registers objects under their paths in two separate maps, one for scene objects and one for
 * templates, and looks references up by their first character. References should be resolved only
 * after all objects are added, since a later add can make a path ambiguous.
 */
#include "engine/data/ObjectPaths.h"

namespace eng::data {

int ObjectPaths::add(const std::string& path, GameObject& o, bool isTemplate) {
  Entry& e = (isTemplate ? templates_ : objects_)[path];
  // Keeps the first object only; later ones just raise the count, which is enough for resolve to
  // refuse the path.
  if (++e.count == 1) e.obj = &o;
  return e.count;
}

GameObject* ObjectPaths::resolve(std::string_view ref, std::string& error) const {
  const bool sceneRef = !ref.empty() && ref[0] == '@';
  if (!sceneRef && (ref.empty() || ref[0] != '#')) {
    error = "a reference is \"@Path\" for a scene object or \"#Template\" for a template, not \"" + std::string(ref) +
            "\"";
    return nullptr;
  }
  const std::string key(ref.substr(1));
  const auto& mine = sceneRef ? objects_ : templates_;
  auto it = mine.find(key);
  if (it == mine.end()) {
    error = std::string(sceneRef ? "no scene object \"" : "no template \"") + key + "\"";
    // The other map is searched only to suggest the right prefix in the message.
    if ((sceneRef ? templates_ : objects_).count(key))
      error += sceneRef ? " (a template has that name: \"#" + key + "\")"
                        : " (a scene object has that name: \"@" + key + "\")";
    return nullptr;
  }
  if (it->second.count > 1) {
    error = "\"" + std::string(ref) + "\" is ambiguous: " + std::to_string(it->second.count) + " objects have that path";
    return nullptr;
  }
  return it->second.obj;
}

}  // namespace eng::data
