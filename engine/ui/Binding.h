#pragma once
// An operation bound in scene data (a button's onClick, a toggle's onValueChanged), called by
// name through Component::Call.
//
// The target object is `target`, else the object at `path` (looked up when called). The
// component is the one of type `component`, else the first component that lists `method`;
// component "GameObject" with method "SetActive" switches the object itself. `arg` is the static
// argument (kind None: none). A method that takes an argument gets the static one, else the
// caller's dynamic one (a toggle's new value); a kind that does not match is not called.
#include <string>

#include "engine/scene/Component.h"

namespace eng {

class Scene;

struct Binding {
  Ref<GameObject> target;
  std::string path;
  std::string component;
  std::string method;
  MethodArg arg;

  void fields(Fields& f);
};

// Calls b; false, with the reason appended to *why, when it cannot.
bool InvokeBinding(Scene& scene, const Binding& b, const MethodArg* dynamicArg, std::string* why = nullptr);
// Whether b would find its target and method now (for checks before play). dynamicKind is the
// kind a caller passes (None for buttons, Bool for toggles).
bool CheckBinding(Scene& scene, const Binding& b, MethodArg::Kind dynamicKind, std::string* why = nullptr);

}  // namespace eng
