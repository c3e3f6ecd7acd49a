#pragma once
// A picture authored as data: filled shapes painted in order, each edge antialiased from its
// signed distance. The front end rasterises a sprite's layers once into its picture atlas; the
// same function serves tests, so what is drawn can be checked without a GPU.
//
// Coordinates are canvas units (the sprite's native size), origin top-left, y down.
//   Circle   points[0] centre; size.x radius, size.y a second radius for an ellipse (0: circle)
//   Box      points[0] centre; size half width and half height; round corner radius; angle degrees
//   Polygon  points the corners (any simple outline, even-odd inside); round grows it outwards
//   Line     points a polyline; size.x its width, ends round
//   Ring     points[0] centre; size radius and width; arc (start, end degrees, clockwise from
//            +x since y is down) keeps only that part, with round ends; arc (0, 0) is whole
// A cut layer erases: what lies below loses this layer's coverage.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Fields.h"

namespace eng {

enum class PictureShape { Circle, Box, Polygon, Line, Ring };

struct PictureLayer {
  PictureShape shape = PictureShape::Circle;
  Color color{1.f};
  std::vector<glm::vec2> points;
  glm::vec2 size{0.f};
  float round = 0.f;
  float angle = 0.f;
  glm::vec2 arc{0.f};
  bool cut = false;

  void fields(Fields& f);
};

// Signed distance from p to the layer's outline in canvas units: negative inside.
float pictureDistance(const PictureLayer& layer, glm::vec2 p);

// Paints the layers over a transparent canvas of `canvas` units into width x height pixels,
// rows top to bottom, 4 bytes a pixel, colour premultiplied by alpha (so that filtering and
// shrinking keep edges clean).
void rasterisePicture(const std::vector<PictureLayer>& layers, glm::vec2 canvas, int width, int height,
                      uint8_t* rgba);

}  // namespace eng
