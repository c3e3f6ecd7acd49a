#pragma once
// A button: clicking it calls its bound operations (scene data), then the listeners code added.
// A button that is not interactable, or not active and enabled, ignores clicks; it still catches
// the pointer. It changes no colours by itself: game code dims what it disables.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Code callbacks. They point at live components, so a copied object starts without them.
template <class F>
struct Listeners {
  std::vector<std::function<F>> fns;
  Listeners() = default;
  Listeners(const Listeners&) {}
  Listeners& operator=(const Listeners&) { return *this; }
};

class Button : public Behaviour<Button> {
 public:
  static constexpr const char* TypeName = "Button";

  bool interactable = true;
  Ref<Graphic> targetGraphic;  // the button's picture, for the front end's pressed look
  std::vector<Binding> onClick;

  void addListener(std::function<void()> f) { listeners_.fns.push_back(std::move(f)); }
  void removeAllListeners() { listeners_.fns.clear(); }
  bool isClickable() const { return interactable && isActiveAndEnabled(); }
  void SetInteractable(bool v) { interactable = v; }

  // A click. False, with the reason in *why, when the button ignores it; a binding that cannot be
  // called is skipped (and noted) while the others run.
  bool click(std::string* why = nullptr);

  void fields(Fields& f) override;
  void methods(Methods& m) override;

 private:
  void clickByName() { click(); }
  Listeners<void()> listeners_;
};

}  // namespace eng
