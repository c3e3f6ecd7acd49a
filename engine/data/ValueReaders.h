#pragma once
// Scalar values of scene data: an empty result means the value was taken, otherwise it says
// what was expected ("a whole number, got \"three\"").
#include <cfloat>
#include <glm/glm.hpp>
#include <string>

#include "engine/data/JsonTree.h"

namespace eng::data {

// A number a float can hold: a larger one would overflow to infinity.
inline bool isNumber(const JsonTree::Node& j) {
  return j.kind == JsonTree::Kind::Int ||
         (j.kind == JsonTree::Kind::Float && j.number >= -FLT_MAX && j.number <= FLT_MAX);
}
inline float toFloat(const JsonTree::Node& j) {
  return j.kind == JsonTree::Kind::Int ? static_cast<float>(j.integer) : static_cast<float>(j.number);
}

// A hex digit's value, or -1.
int hexDigit(char c);

std::string readInt(const JsonTree& t, const JsonTree::Node& j, int& out);
std::string readFloat(const JsonTree& t, const JsonTree::Node& j, float& out);
// [x, y] or [x, y, z] into out[0..n).
std::string readVec(const JsonTree& t, const JsonTree::Node& j, float* out, size_t n);
// [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
std::string readColor(const JsonTree& t, const JsonTree::Node& j, glm::vec4& out);

}  // namespace eng::data
