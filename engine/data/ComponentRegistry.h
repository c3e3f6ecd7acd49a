#pragma once
// Component types by name, so scene data can say {"type": "ShipMovement"}. The engine and the
// game each register their own types; nothing registers itself behind the caller's back.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  // T is default-constructible and declares `static constexpr const char* TypeName`.
  template <class T>
  void add() {
    add(T::TypeName, &make<T>);
  }
  // Registering the same type twice is harmless; two types under one name is a programmer error.
  void add(const std::string& name, Factory f);

  // A new, unattached component; null when the name is unknown.
  std::unique_ptr<Component> create(std::string_view name) const;
  bool has(std::string_view name) const;
  std::vector<std::string> names() const;  // sorted

 private:
  template <class T>
  static std::unique_ptr<Component> make() {
    return std::make_unique<T>();
  }
  std::map<std::string, Factory, std::less<>> types_;
};

}  // namespace eng
