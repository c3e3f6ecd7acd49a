#pragma once
// One pass over a parsed scene file into one scene: the structure first (objects, their keys and
// components, in file order), then every component's fields and references, then the
// components' own checks on the fully wired scene. Problems go to the sink; the caller decides
// whether the scene stays.
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonTree.h"
#include "engine/data/LoadMessages.h"
#include "engine/data/ObjectPaths.h"
#include "engine/scene/Scene.h"

namespace eng::data {

class SceneBuilder {
 public:
  SceneBuilder(Scene& s, const ComponentRegistry& types, const JsonTree& t, Sink sink)
      : scene_(s), types_(types), tree_(t), sink_(sink) {}

  void run();

  size_t objects = 0;    // scene objects created, children included
  size_t templates = 0;  // template objects created, children included

 private:
  using Node = JsonTree::Node;
  struct Pending {
    Component* comp;
    const Node* data;
    uint32_t object;  // index into objectPaths_
    uint32_t index;   // in the object's component list
  };

  void tree(const Node& j, const std::string& path, GameObject* parent, bool isTemplate,
            const std::string& parentPath);
  // One key of an object other than name, components and children; an empty result or what
  // was expected.
  std::string objectKey(GameObject& o, std::string_view k, const Node& v, const std::string& path);
  void addComponent(GameObject& o, const Node& c, const std::string& objectPath, size_t index);
  std::string& componentPath(const Pending& p, std::string& out) const;

  Scene& scene_;
  const ComponentRegistry& types_;
  const JsonTree& tree_;
  Sink sink_;
  ObjectPaths paths_;
  std::vector<Pending> pending_;
  std::vector<std::string> objectPaths_;  // of objects with components
};

}  // namespace eng::data
