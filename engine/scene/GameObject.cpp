/*
 * Builds scene objects, takes ownership of their components and keeps the cached activity of a
 * subtree in step with its parents, while the owning scene carries out activation and
 * registration.
 */
#include "engine/scene/GameObject.h"

#include <cassert>

#include "engine/scene/Scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), transform(this), scene_(&scene) {}
GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
  assert(scene_->engine && "scene has no engine");
  return *scene_->engine;
}
Ref<GameObject> GameObject::ref() { return Ref<GameObject>(this, slots_, id_); }
void GameObject::SetActive(bool a) { scene_->setActive(*this, a); }

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // The object owns the component before the scene registers it; ref was taken first because this
  // move empties c.
  components_.push_back(std::move(c));
  scene_->registerComponent(*this, ref);
  return ref;
}

std::string GameObject::path() const {
  std::string p = name;
  for (Transform* t = transform.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}

void GameObject::refreshActiveInHierarchy() {
  Transform* p = transform.parent();
  // Uses the parent's cached flag, so parents must be refreshed before children; a template turns
  // its whole subtree inactive.
  activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_) && !isTemplate_;
  for (Transform* c : transform.children()) c->gameObject().refreshActiveInHierarchy();
}

}  // namespace eng
