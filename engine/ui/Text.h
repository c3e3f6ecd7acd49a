#pragma once
// A text label. "<sprite=N>" in the text marks inline picture N: icons[N] when the label lists
// it, else the front end's built-in icon N (0 is the coin). SplitTextRuns cuts a text into the
// runs to draw; any other '<' is plain text.
//
// In a canvas the label is laid out in its rectangle, fontSize in canvas units (the line height),
// scaled with the rectangle. Outside any canvas it is a label in the 3D world: drawn in its
// object's local XY plane, centred on the object, facing along the object's -Z (so it reads from
// a camera looking along +Z), one font-size unit = 0.01 local units.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

struct TextRun {
  enum Kind { Chars, Icon } kind = Chars;
  std::string_view text;  // Chars: a view into the split string
  int icon = -1;          // Icon: the picture index
  bool operator==(const TextRun&) const = default;
};

// Appends the runs of s to out (cleared first). Views point into s.
void SplitTextRuns(std::string_view s, std::vector<TextRun>& out);
std::vector<TextRun> SplitTextRuns(std::string_view s);

class Text : public GraphicOf<Text> {
 public:
  static constexpr const char* TypeName = "Text";

  std::string text;
  float fontSize = 36.f;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
  std::vector<Ref<Sprite>> icons;  // inline pictures by index; empty: the built-in set

  void SetText(const std::string& t) { text = t; }
  // The picture for "<sprite=i>", or null for the built-in one.
  Sprite* icon(int i) const;

  void fields(Fields& f) override;
  void methods(Methods& m) override;
};

}  // namespace eng
