#pragma once
// A perspective camera at its object's transform, looking along the transform's forward (+Z).
//
// The world is left-handed (x right, y up, z forward). viewMatrix() maps it into GL's
// right-handed view space (camera looks down -Z), so it has determinant -1: a triangle whose
// right-hand-rule normal points outwards appears clockwise on screen (use glFrontFace(GL_CW)).
// projection() is GL's (clip z in -1..1).
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

class Scene;

class Camera : public Behaviour<Camera> {
 public:
  static constexpr const char* TypeName = "Camera";

  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.f;
  Color clearColor{0.2f, 0.3f, 0.45f, 1.f};  // under the sky, seen only where no sky is drawn
  // When above 0, a screen narrower than this aspect (width / height) widens the vertical field
  // of view so that the view keeps the width it has at this aspect: taller phones see more sky
  // and foreground, never less of the sides.
  float fitAspect = 0.f;
  // Where the extra height of such a screen goes: the height (0 = the bottom edge, 1 = the top
  // edge) of the line of the view that stays put. 0.5 widens both ways; 0 keeps the bottom edge
  // where it is at fitAspect and opens the whole extra height above it (more sky, not more
  // foreground).
  float fitPivot = 0.5f;

  // The vertical field of view used on a screen of this aspect, degrees.
  float verticalFov(float aspect) const;
  // The view's bottom and top edges on a screen of this aspect, as tangents of their angles from
  // the view axis (bottom negative for a centred view).
  glm::vec2 verticalExtent(float aspect) const;

  glm::mat4 viewMatrix() const;
  glm::mat4 projection(float aspect) const;  // aspect = width / height
  glm::mat4 viewProjection(float aspect) const { return projection(aspect) * viewMatrix(); }
  // A world point on a screen of screenSize points (origin bottom-left); z is the distance in
  // front of the camera (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;

  // The active camera on an object tagged "MainCamera", else the first active camera, or null.
  static Camera* main(const Scene& scene);

  void fields(Fields& f) override;
};

}  // namespace eng
