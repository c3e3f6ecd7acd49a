/*
 * Turns a binding into a call in two steps that the real call and the dry check share: resolve
 * finds the object, component and method entry, then pickArg settles the argument. InvokeBinding
 * goes on to make the call, while CheckBinding stops after pickArg. Each failed step appends its
 * reason to the caller's optional string.
 */
#include "engine/ui/Binding.h"

#include "engine/scene/Scene.h"

namespace eng {

namespace {

const char* kindName(MethodArg::Kind k) {
  switch (k) {
    case MethodArg::None: return "no argument";
    case MethodArg::Int: return "int";
    case MethodArg::Float: return "float";
    case MethodArg::Bool: return "bool";
    case MethodArg::String: return "string";
  }
  return "?";
}

void say(std::string* why, const Binding& b, const std::string& what) {
  if (!why) return;
  // Reasons pile up when one string serves several bindings, as in "Door.Open: no target; Close:
  // no target".
  if (!why->empty()) *why += "; ";
  *why += (b.component.empty() ? std::string() : b.component + ".") + b.method + ": " + what;
}

// The target, its component and the method entry, or a reason.
struct Resolved {
  GameObject* obj = nullptr;
  Component* comp = nullptr;
  const MethodEntry* entry = nullptr;
  bool setActive = false;
};

bool resolve(Scene& scene, const Binding& b, Resolved& r, std::string* why) {
  if (b.target)
    r.obj = b.target.get();
  else if (!b.path.empty())
    r.obj = scene.Find(b.path);
  if (!r.obj || !r.obj->alive()) {
    // A target that was set but no longer resolves is reported as gone, even if a path was tried
    // after it and failed too.
    say(why, b, b.target.raw() ? "target object is gone" : b.path.empty() ? "no target" : "no object at \"" + b.path + "\"");
    return false;
  }
  // Handled before the component scan, so comp and entry stay null here; callers must test
  // setActive before they touch entry.
  if (b.component == "GameObject") {
    if (b.method != "SetActive") {
      say(why, b, "a GameObject binding can only call SetActive");
      return false;
    }
    r.setActive = true;
    return true;
  }
  for (const auto& c : r.obj->components()) {
    if (!b.component.empty() && b.component != c->typeName()) continue;
    if (const MethodEntry* e = scene.methodsOf(*c).find(b.method)) {
      r.comp = c.get();
      r.entry = e;
      return true;
    }
    // With a component named, the first one of that type decides; a second of the same type is not
    // tried.
    if (!b.component.empty()) break;
  }
  say(why, b, "\"" + r.obj->name + "\" has no " + (b.component.empty() ? "component listing it" : "such operation"));
  return false;
}

// The argument to pass, or false when the kinds do not fit.
bool pickArg(const Binding& b, MethodArg::Kind wants, const MethodArg* dyn, MethodArg& out, std::string* why) {
  if (wants == MethodArg::None) {
    out = MethodArg{};
    return true;
  }
  if (b.arg.kind == wants) {
    out = b.arg;
    return true;
  }
  // The dynamic argument counts only when no static one is set. Wanting bool with a static int
  // fails with "takes bool, bound with int", even if the dynamic one is a bool.
  if (b.arg.kind == MethodArg::None && dyn && dyn->kind == wants) {
    out = *dyn;
    return true;
  }
  say(why, b, std::string("takes ") + kindName(wants) + ", bound with " +
                  kindName(b.arg.kind != MethodArg::None ? b.arg.kind : dyn ? dyn->kind : MethodArg::None));
  return false;
}

}  // namespace

void Binding::fields(Fields& f) {
  f("target", target);
  f("path", path);
  f("component", component);
  f("method", method, {.required = true});
  f("argKind", arg.kind, {.min = 0, .max = static_cast<int>(MethodArg::String)});
  f("intArg", arg.i);
  f("floatArg", arg.f);
  f("boolArg", arg.b);
  f("stringArg", arg.s);
}

bool InvokeBinding(Scene& scene, const Binding& b, const MethodArg* dynamicArg, std::string* why) {
  Resolved r;
  if (!resolve(scene, b, r, why)) return false;
  MethodArg a;
  if (r.setActive) {
    if (!pickArg(b, MethodArg::Bool, dynamicArg, a, why)) return false;
    r.obj->SetActive(a.b);
    return true;
  }
  // Routines take no argument.
  if (!pickArg(b, r.entry->call ? r.entry->arg : MethodArg::None, dynamicArg, a, why)) return false;
  return r.comp->Call(b.method, a);
}

bool CheckBinding(Scene& scene, const Binding& b, MethodArg::Kind dynamicKind, std::string* why) {
  Resolved r;
  if (!resolve(scene, b, r, why)) return false;
  MethodArg dyn;
  // Only the kind is filled in, which is enough because pickArg compares kinds, not values.
  dyn.kind = dynamicKind;
  MethodArg a;
  return pickArg(b, r.setActive ? MethodArg::Bool : r.entry->call ? r.entry->arg : MethodArg::None,
                 dynamicKind == MethodArg::None ? nullptr : &dyn, a, why);
}

}  // namespace eng
