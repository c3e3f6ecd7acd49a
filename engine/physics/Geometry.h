#pragma once
// Exact overlap tests between the collider shapes in world space, with a separating normal and
// depth for the push-out and a contact point for the events.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng::physics {

enum class ShapeType : uint8_t { Sphere, Capsule, Box };

struct Shape {
  ShapeType type = ShapeType::Sphere;
  glm::vec3 center{0.f};  // sphere and box centre, capsule midpoint
  glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box axes, unit length
  glm::vec3 half{0.f};    // box half extents
  glm::vec3 a{0.f}, b{0.f};  // capsule core segment
  float radius = 0.f;     // sphere and capsule
};

struct Aabb {
  glm::vec3 min{0.f}, max{0.f};
};

struct Contact {
  glm::vec3 normal{0, 1, 0};  // unit, pointing from the first shape towards the second
  float depth = 0.f;          // penetration; 0 when just touching
  glm::vec3 point{0.f};       // a point of the touching region (approximate for boxes)
};

// Shapes closer than this count as touching, so a body resting on a surface keeps its contact.
inline constexpr float kContactSlop = 1e-4f;

Aabb bounds(const Shape& s);
// True when the shapes overlap or touch; fills c with the normal from s1 to s2.
bool intersect(const Shape& s1, const Shape& s2, Contact& c);

// World pose in the model the transforms use: position, rotation, and the product of scales.
struct Pose {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale{1.f};
};

}  // namespace eng::physics
