#pragma once
// The transcendental functions of the simulation, computed the same way on every platform.
// The C libraries of the desktop and the browser round sin, cos, exp and friends differently in
// the last bit, and one bit in a rotation or an ease is enough for the same seed to give another
// game. These work in double with plain IEEE operations only (no table of the platform's, no
// fused multiply-add) and round once to float, so every build gets the same bits, within an ulp
// of the C library's. sqrt and fmod are exact by IEEE everywhere and need no twin here.
// The renderer may keep the platform's functions for what is only drawn.
#include <glm/gtc/quaternion.hpp>

namespace eng::pmath {

float sin(float x);
float cos(float x);
// Both at once, from one reduction: the same bits as sin(x) and cos(x).
void sincos(float x, float& s, float& c);
float tan(float x);
float atan(float x);
float atan2(float y, float x);
float asin(float x);
float acos(float x);
float exp(float x);
float exp2(float x);
float log(float x);
float log10(float x);
float pow(float x, float y);

// glm's quaternion helpers that call sin, cos and acos.
glm::quat angleAxis(float angle, const glm::vec3& axis);
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);

}  // namespace eng::pmath
