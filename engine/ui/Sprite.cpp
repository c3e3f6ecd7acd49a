/*
 * Names a sprite for dumps and declares its fields with their ranges.
 */
#include "engine/ui/Sprite.h"

#include "engine/scene/GameObject.h"

namespace eng {

std::string Sprite::displayName() const {
  if (!name.empty()) return name;
  return alive() ? gameObject().name : std::string();
}

void Sprite::fields(Fields& f) {
  f("name", name);
  f("nativeSize", nativeSize);
  // The bound is the last enumerator, so a shape added after Chest must replace it here.
  f("shape", shape, {.min = 0, .max = static_cast<int>(SpriteShape::Chest)});
  f("color", color);
  f("cornerRadius", cornerRadius, {.min = 0, .max = 0.5});
  f("layers", layers);
  f.check(nativeSize.x >= 0 && nativeSize.y >= 0, "nativeSize", "nativeSize must not be negative");
}

}  // namespace eng
