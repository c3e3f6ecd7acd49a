// The hierarchy's rule: templates and live objects never share a tree. A template under a live
// object would be destroyed with it as if it were live (its list index read in the wrong list);
// a live object under a template would keep a dangling parent when the templates go with a load.
#include <cstdio>

#include "engine/scene/Scene.h"

namespace eng {

bool Scene::acceptsParent(const GameObject& child, const Transform& parent) const {
  const GameObject& p = parent.gameObject();
  if (p.isTemplate_ == child.isTemplate_) return true;
  // Said in every build: an assert would vanish from the release one and leave the fault.
  std::fprintf(stderr, "scene: %s \"%s\" cannot go under %s \"%s\"; it keeps its parent\n",
               child.isTemplate_ ? "template" : "object", child.name.c_str(), p.isTemplate_ ? "template" : "object",
               p.name.c_str());
  return false;
}

std::string Scene::checkHierarchy() const {
  const auto check = [this](const std::vector<std::unique_ptr<GameObject>>& list, bool templates) -> std::string {
    for (size_t i = 0; i < list.size(); ++i) {
      const GameObject* o = list[i].get();
      if (!o) continue;
      const std::string what = (templates ? "template \"" : "object \"") + o->name + "\"";
      if (o->isTemplate_ != templates) return what + " is in the wrong list";
      if (o->index_ != i) return what + " has index " + std::to_string(o->index_) + " at " + std::to_string(i);
      if (!slots_.held(o->id_)) return what + " has no slot";
      if (const Transform* p = o->transform.parent()) {
        if (p->gameObject().isTemplate_ != templates)
          return what + " is under " + (templates ? "a live object" : "a template");
        const auto& pl = templates ? templates_ : objects_;
        const size_t pi = p->gameObject().index_;
        if (pi >= pl.size() || pl[pi].get() != &p->gameObject()) return what + " has a parent the scene does not hold";
      }
      for (const Transform* c : o->transform.children())
        if (c->parent() != &o->transform) return what + " lists a child that has another parent";
      // The phase loops read a component's own killed flag for its handle.
      for (const auto& c : o->components_)
        if (c->killed_ != (slots_.held(c->id_) && !slots_.valid(c->id_)))
          return what + " has a " + c->typeName() + " whose killed flag disagrees with its handle";
    }
    return {};
  };
  std::string fault = check(templates_, true);
  if (fault.empty()) fault = check(objects_, false);
  // A listed component that is alive is on an active object and enabled: the phase loops test
  // only the component's own flags and its object's activity.
  for (Phase p : {Phase::FixedUpdate, Phase::Update, Phase::LateUpdate})
    registry_.phase(p).forEach([&](const Component* c) {
      if (fault.empty() && !c->killed_ && !c->isActiveAndEnabled())
        fault = c->gameObject().name + "'s " + c->typeName() + " is in a phase list while off";
    });
  return fault;
}

}  // namespace eng
