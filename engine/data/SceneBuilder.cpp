/*
 * Builds a scene from a parsed tree in passes. run first walks templates and objects through tree,
 * which creates each object, registers its path and queues its components in pending_; then it
 * reads the fields of the queued components, and last it lets them check themselves. The order
 * matters because a field may refer to an object that stands later in the file. Problems go to
 * sink_ and the walk continues, so one load can report many of them.
 */
#include "engine/data/SceneBuilder.h"

#include "engine/data/FieldChecks.h"
#include "engine/data/FieldReader.h"
#include "engine/data/ValueReaders.h"
#include "engine/scene/GameObject.h"

namespace eng::data {

namespace {
using Kind = JsonTree::Kind;
}

// The first loop only reports stray and repeated keys; the lists are then fetched with find, which
// yields the first of a repeated key. "templates" may be absent, "objects" may not.
void SceneBuilder::run() {
  const Node& root = tree_.root();
  if (root.kind != Kind::Object) {
    sink_.add("(top level)", "expected an object with \"templates\" and \"objects\", got " + describe(tree_, root));
    return;
  }
  for (size_t i = 0; i < tree_.size(root); ++i) {
    const Node& m = tree_.at(root, i);
    const std::string k(tree_.key(m));
    if (m.duplicate)
      sink_.add(k, "the key appears twice; only the first counts");
    else if (k != "templates" && k != "objects")
      sink_.add(k, "unknown key; a scene file has \"templates\" and \"objects\"");
  }
  if (const Node* t = tree_.find(root, "templates")) {
    if (t->kind != Kind::Array)
      sink_.add("templates", "expected a list, got " + describe(tree_, *t));
    else
      for (size_t i = 0; i < tree_.size(*t); ++i)
        tree(tree_.at(*t, i), "templates/" + std::to_string(i), nullptr, true, {});
  }
  if (const Node* o = tree_.find(root, "objects"); !o)
    sink_.add("objects", "missing required field");
  else if (o->kind != Kind::Array)
    sink_.add("objects", "expected a list, got " + describe(tree_, *o));
  else
    for (size_t i = 0; i < tree_.size(*o); ++i) tree(tree_.at(*o, i), "objects/" + std::to_string(i), nullptr, false, {});

  // All objects exist: fields and references can be set.
  FieldReader reader(paths_, tree_, sink_);
  // One flag per entry of pending_, under the same index.
  std::vector<bool> clean(pending_.size(), true);
  std::string path;
  for (size_t i = 0; i < pending_.size(); ++i) {
    // A component is clean if reading its fields added no line to the sink.
    const size_t before = sink_.count();
    reader.read(*pending_[i].comp, *pending_[i].data, componentPath(pending_[i], path));
    clean[i] = sink_.count() == before;
  }
  // The components' own checks, on a fully wired scene; skipped where a field was already
  // reported, as they would mostly repeat it.
  for (size_t i = 0; i < pending_.size(); ++i)
    if (clean[i]) {
      // A second loop, not part of the first, so that a check may look at other components whose
      // fields are set by then.
      FieldChecks check(sink_, componentPath(pending_[i], path));
      pending_[i].comp->fields(check);
    }
}

// Fills and returns the caller's buffer, so the next call with it overwrites the result. Object
// path "objects/0" and index 2 give "objects/0/components/2".
std::string& SceneBuilder::componentPath(const Pending& p, std::string& out) const {
  out = objectPaths_[p.object];
  out += "/components";
  appendIndex(out, p.index);
  return out;
}

// Creates one object and, by recursion, those below it. path is the place in the file, such as
// "objects/0/children/1", for messages; parentPath is made of object names, such as
// "Dock/JumpArea", for references.
void SceneBuilder::tree(const Node& j, const std::string& path, GameObject* parent, bool isTemplate,
                        const std::string& parentPath) {
  if (j.kind != Kind::Object) {
    sink_.add(path, "expected an object, got " + describe(tree_, j));
    return;
  }
  // Stays empty if the name is missing or not a string. The object is created all the same, so
  // that its other keys, components and children are still examined.
  std::string name;
  if (const Node* n = tree_.find(j, "name"); !n) {
    sink_.add(path, "an object needs a \"name\"");
  } else if (n->kind != Kind::String) {
    sink_.add(path + "/name", "expected a string, got " + describe(tree_, *n));
  } else {
    name = tree_.str(*n);
    if (name.empty() || name.find('/') != std::string::npos)
      sink_.add(path + "/name", "a name must be non-empty and without '/', not \"" + name + "\"");
  }
  // Only a top-level template goes through CreateTemplate; objects below one are ordinary children
  // of its transform, and isTemplate still files them under the template paths.
  GameObject& o = parent       ? scene_.CreateObject(name, &parent->transform)
                  : isTemplate ? scene_.CreateTemplate(name)
                               : scene_.CreateObject(name);
  ++(isTemplate ? templates : objects);
  const std::string treePath = parentPath.empty() ? name : parentPath + "/" + name;
  // Comparing with exactly 2 reports a shared template name once, however many follow. Scene
  // objects and nested ones may share a path, and only a reference to it is refused.
  if (paths_.add(treePath, o, isTemplate) == 2 && isTemplate && !parent)
    sink_.add(path + "/name", "another template is named \"" + name + "\"");

  // Set aside during the loop, so that the object's own keys are applied before its components and
  // children wherever they stand in the file.
  const Node* components = nullptr;
  const Node* children = nullptr;
  for (size_t i = 0; i < tree_.size(j); ++i) {
    const Node& v = tree_.at(j, i);
    const std::string_view k = tree_.key(v);
    if (v.duplicate) {
      sink_.add(path + "/" + std::string(k), "the key appears twice; only the first counts");
    } else if (k == "components") {
      components = &v;
    } else if (k == "children") {
      children = &v;
    } else if (k != "name") {
      // The returned text completes "expected ..."; an empty one means that the value was taken or
      // that objectKey has already reported the problem itself.
      if (std::string err = objectKey(o, k, v, path); !err.empty())
        sink_.add(path + "/" + std::string(k), "expected " + err);
    }
  }

  if (components) {
    if (components->kind != Kind::Array)
      sink_.add(path + "/components", "expected a list, got " + describe(tree_, *components));
    else
      for (size_t i = 0; i < tree_.size(*components); ++i) addComponent(o, tree_.at(*components, i), path, i);
  }
  if (children) {
    if (children->kind != Kind::Array)
      sink_.add(path + "/children", "expected a list, got " + describe(tree_, *children));
    else
      for (size_t i = 0; i < tree_.size(*children); ++i)
        tree(tree_.at(*children, i), path + "/children/" + std::to_string(i), &o, isTemplate, treePath);
  }
}

std::string SceneBuilder::objectKey(GameObject& o, std::string_view k, const Node& v, const std::string& path) {
  if (k == "tag") {
    if (v.kind != Kind::String) return "a string, got " + describe(tree_, v);
    o.tag = tree_.str(v);
  } else if (k == "layer") {
    int layer = 0;
    if (std::string err = readInt(tree_, v, layer); !err.empty()) return err;
    if (layer < 0 || layer > 31) sink_.add(path + "/layer", "layer " + std::to_string(layer) + " is not in 0..31");
    o.layer = layer;
  } else if (k == "active") {
    if (v.kind != Kind::Bool) return "true or false, got " + describe(tree_, v);
    // Only false needs a call; true leaves the object as it was created.
    if (!v.boolean) o.SetActive(false);
  } else if (k == "position" || k == "rotation" || k == "scale") {
    glm::vec3 x;
    // readVec fills the three floats of x through the address of the first.
    if (std::string err = readVec(tree_, v, &x.x, 3); !err.empty()) return err;
    if (k == "position") o.transform.setLocalPosition(x);
    if (k == "rotation") o.transform.setLocalRotation(QuatFromEuler(x));
    if (k == "scale") o.transform.setLocalScale(x);
  } else {
    sink_.add(path + "/" + std::string(k),
              "unknown key; an object has name, tag, layer, active, position, rotation, scale, components and children");
  }
  return {};
}

void SceneBuilder::addComponent(GameObject& o, const Node& c, const std::string& objectPath, size_t index) {
  // Builds the path only when there is something to report; an empty key names the component
  // itself.
  const auto at = [&](const char* key) {
    std::string p = objectPath + "/components";
    appendIndex(p, index);
    return *key ? p + "/" + key : p;
  };
  if (c.kind != Kind::Object)
    return sink_.add(at(""), "expected a component {\"type\": ...}, got " + describe(tree_, c));
  const Node* t = tree_.find(c, "type");
  if (!t) return sink_.add(at(""), "a component needs a \"type\"");
  if (t->kind != Kind::String) return sink_.add(at("type"), "expected a string, got " + describe(tree_, *t));
  std::unique_ptr<Component> comp = types_.create(tree_.str(*t));
  if (!comp) return sink_.add(at("type"), "unknown component type " + describe(tree_, *t));
  if (const Node* en = tree_.find(c, "enabled")) {
    if (en->kind == Kind::Bool)
      comp->setEnabled(en->boolean);
    else
      sink_.add(at("enabled"), "expected true or false, got " + describe(tree_, *en));
  }
  Component& added = o.addComponent(std::move(comp));
  // An object's components are added one after another, so comparing with the last entry is enough
  // to store its path once for all of them.
  if (objectPaths_.empty() || objectPaths_.back() != objectPath) objectPaths_.push_back(objectPath);
  // Keeps pointers to the component and to its node, so the tree must stay unchanged until run has
  // finished with pending_.
  pending_.push_back({&added, &c, static_cast<uint32_t>(objectPaths_.size() - 1), static_cast<uint32_t>(index)});
}

}  // namespace eng::data
