/*
 * Runs a click: the bound operations in order, then the code listeners, provided the button is
 * clickable at the start.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Scene.h"

namespace eng {

bool Button::click(std::string* why) {
  if (!isClickable()) {
    if (why) *why = alive() && !interactable ? "not interactable" : "not active";
    return false;
  }
  Scene& s = scene();
  // By index: a call may add bindings or listeners.
  for (size_t i = 0; i < onClick.size(); ++i) {
    // Copied because a call that grows onClick may reallocate it and leave a reference dangling.
    const Binding b = onClick[i];
    InvokeBinding(s, b, nullptr, why);
  }
  for (size_t i = 0; i < listeners_.fns.size(); ++i) {
    auto fn = listeners_.fns[i];
    if (fn) fn();
  }
  return true;
}

void Button::fields(Fields& f) {
  f("interactable", interactable);
  f("targetGraphic", targetGraphic);
  f("onClick", onClick);
}

void Button::methods(Methods& m) {
  m("click", &Button::clickByName);
  m("SetInteractable", &Button::SetInteractable);
}

}  // namespace eng
