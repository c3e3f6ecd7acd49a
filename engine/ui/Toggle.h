#pragma once
// A check box. Clicking flips isOn; every change of isOn calls the onValueChanged bindings (with
// the new value as their bool argument unless they carry their own) and the code listeners.
// The check mark `graphic` is enabled exactly while the toggle is on.
#include "engine/ui/Button.h"

namespace eng {

class Toggle : public Behaviour<Toggle> {
 public:
  static constexpr const char* TypeName = "Toggle";

  bool interactable = true;
  Ref<Graphic> graphic;
  std::vector<Binding> onValueChanged;

  bool isOn() const { return isOn_; }
  // Notifies when the value changes.
  void setIsOn(bool on);
  void SetIsOn(bool on) { setIsOn(on); }
  void setIsOnWithoutNotify(bool on);
  bool isClickable() const { return interactable && isActiveAndEnabled(); }
  void addListener(std::function<void(bool)> f) { listeners_.fns.push_back(std::move(f)); }

  // A click flips the value; false, with the reason, when the toggle ignores it.
  bool click(std::string* why = nullptr);

  void OnEnable() override { syncGraphic(); }
  void fields(Fields& f) override;
  void methods(Methods& m) override;

 private:
  void clickByName() { click(); }
  void change(bool on, std::string* why);
  void syncGraphic();
  bool isOn_ = false;
  Listeners<void(bool)> listeners_;
};

}  // namespace eng
