#pragma once
// A picture for images and inline text icons. The game ships no image files: every picture is a
// built-in shape drawn procedurally by the front end in the sprite's colour (then tinted by the
// image's colour). Sprites are asset components on template objects ("#SprCoin").
//
// Shapes, each filling the drawn rectangle:
//   Rect        plain rectangle of the sprite's colour (a colour picture)
//   RoundedRect rectangle with corners of cornerRadius x the shorter side
//   Circle, Ring (ring width: cornerRadius x the shorter side)
//   Coin        gold disc with a rim; the inline icon <sprite=0> by default
//   Key, Hand (tutorial pointer), Star, Check, Cross, Arrow (points right), Lock, Gear,
//   Speaker (sound), Vibration (phone), Boat, Person, Chest
// A front end that lacks a shape draws a RoundedRect.
// A sprite with layers is a picture instead (engine/render/Picture.h): its layers, painted on a
// canvas of its native size, are what is drawn, in their own colours (tinted by the image); the
// shape and colour are what a front end without pictures falls back to.
#include <string>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/scene/Component.h"

namespace eng {

enum class SpriteShape {
  Rect, RoundedRect, Circle, Ring, Coin, Key, Hand, Star, Check, Cross, Arrow, Lock, Gear, Speaker,
  Vibration, Boat, Person, Chest
};

class Sprite : public Behaviour<Sprite> {
 public:
  static constexpr const char* TypeName = "Sprite";

  std::string name;                // shown in dumps; the object name when empty
  glm::vec2 nativeSize{100.f, 100.f};  // canvas units; Image::SetNativeSize uses it
  SpriteShape shape = SpriteShape::Rect;
  Color color{1.f};
  float cornerRadius = 0.2f;
  std::vector<PictureLayer> layers;

  std::string displayName() const;
  void fields(Fields& f) override;
};

}  // namespace eng
