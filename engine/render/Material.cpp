/*
 * Keeps colours in a list searched by name from the front, so with duplicate names the first one
 * is both read and written.
 */
#include "engine/render/Material.h"

#include "engine/scene/GameObject.h"

namespace eng {

const NamedColor* Material::find(const std::string& property) const {
  for (const auto& c : colors)
    if (c.name == property) return &c;
  return nullptr;
}

Color Material::GetColor(const std::string& property, const Color& fallback) const {
  const NamedColor* c = find(property);
  return c ? c->value : fallback;
}

void Material::SetColor(const std::string& property, const Color& c) {
  if (NamedColor* n = const_cast<NamedColor*>(find(property))) {
    n->value = c;
    return;
  }
  // Growing the vector can move its elements, so a pointer from find() must not be kept across
  // this call.
  colors.push_back({property, c});
}

std::string Material::displayName() const {
  if (!name.empty()) return name;
  return alive() ? gameObject().name : std::string();
}

void Material::fields(Fields& f) {
  f("name", name);
  f("colors", colors);
}

}  // namespace eng
