/*
 * Changes a toggle's value and tells its listeners. The notifying setter and a click both go
 * through change, which stores the value and syncs the graphic before it runs the bindings, then
 * the code listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/Scene.h"

namespace eng {

void Toggle::syncGraphic() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  syncGraphic();
}

void Toggle::setIsOn(bool on) { change(on, nullptr); }

void Toggle::change(bool on, std::string* why) {
  // Setting the current value notifies nobody, so a listener that sets the value it was just given
  // does not start another round.
  if (on == isOn_) return;
  setIsOnWithoutNotify(on);
  if (!alive()) return;
  MethodArg value;
  value.kind = MethodArg::Bool;
  value.b = on;
  Scene& s = scene();
  for (size_t i = 0; i < onValueChanged.size(); ++i) {
    const Binding b = onValueChanged[i];
    InvokeBinding(s, b, &value, why);
  }
  for (size_t i = 0; i < listeners_.fns.size(); ++i) {
    auto fn = listeners_.fns[i];
    if (fn) fn(on);
  }
}

bool Toggle::click(std::string* why) {
  if (!isClickable()) {
    if (why) *why = alive() && !interactable ? "not interactable" : "not active";
    return false;
  }
  change(!isOn_, why);
  return true;
}

void Toggle::fields(Fields& f) {
  f("interactable", interactable);
  f("isOn", isOn_);
  f("graphic", graphic);
  f("onValueChanged", onValueChanged);
}

void Toggle::methods(Methods& m) {
  m("click", &Toggle::clickByName);
  m("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace eng
