/*
 * Maps type names to factory functions and makes components from them on request.
 */
#include "engine/data/ComponentRegistry.h"

#include <cassert>

namespace eng {

void ComponentRegistry::add(const std::string& name, Factory f) {
  // emplace keeps the first factory when the name is taken, also in builds where the assert is
  // compiled out.
  auto [it, inserted] = types_.emplace(name, f);
  assert((inserted || it->second == f) && "two component types registered under one name");
  (void)it;
  (void)inserted;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  // std::less<> lets the map search by string_view without building a string.
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second();
}

bool ComponentRegistry::has(std::string_view name) const { return types_.find(name) != types_.end(); }

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(types_.size());
  for (const auto& [n, f] : types_) out.push_back(n);
  return out;
}

}  // namespace eng
