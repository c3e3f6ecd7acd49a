#pragma once
// A material: a name and named colours. Materials are asset components on template objects, so
// scene data and renderers share them by reference ("#MatWood"); changing a colour changes every
// renderer that uses the material.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

struct NamedColor {
  std::string name;
  Color value{1.f};
  void fields(Fields& f) {
    f("name", name);
    f("value", value);
  }
};

class Material : public Behaviour<Material> {
 public:
  static constexpr const char* TypeName = "Material";
  // The main colour's property name.
  static constexpr const char* MainColor = "_Color";

  std::string name;                // shown in dumps; the object name when empty
  std::vector<NamedColor> colors;  // "_Color" is the main colour; skies use "_Color1"/"_Color2"

  bool HasProperty(const std::string& property) const { return find(property) != nullptr; }
  // The named colour, or fallback when the material has no such property.
  Color GetColor(const std::string& property, const Color& fallback = Color(1.f)) const;
  // Sets the named colour, adding the property when it is missing.
  void SetColor(const std::string& property, const Color& c);
  Color color() const { return GetColor(MainColor); }
  void setColor(const Color& c) { SetColor(MainColor, c); }
  std::string displayName() const;

  void fields(Fields& f) override;

 private:
  const NamedColor* find(const std::string& property) const;
};

}  // namespace eng
