#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Scene.h"
#include "engine/math/PortableMath.h"

namespace eng {

glm::mat4 Camera::viewMatrix() const {
  // Rigid pose only: scale on the camera object does not distort the view.
  const glm::mat4 pose = glm::translate(glm::mat4(1.f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

float Camera::verticalFov(float aspect) const {
  const float fov = std::clamp(fieldOfView, 1.f, 179.f);
  if (fitAspect <= 0.f || aspect <= 0.f || aspect >= fitAspect) return fov;
  const float halfWidth = pmath::tan(glm::radians(fov) * 0.5f) * fitAspect;
  return std::clamp(glm::degrees(2.f * pmath::atan(halfWidth / aspect)), 1.f, 179.f);
}

glm::vec2 Camera::verticalExtent(float aspect) const {
  const float half = pmath::tan(glm::radians(verticalFov(aspect)) * 0.5f);
  if (fitAspect <= 0.f || aspect <= 0.f || aspect >= fitAspect) return {-half, half};
  // The line at fitPivot of the view at fitAspect stays where it is; the rest grows around it.
  const float base = pmath::tan(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)) * 0.5f);
  const float pivot = std::clamp(fitPivot, 0.f, 1.f);
  const float at = -base + 2.f * base * pivot;
  return {at - 2.f * half * pivot, at + 2.f * half * (1.f - pivot)};
}

glm::mat4 Camera::projection(float aspect) const {
  const float a = aspect > 1e-6f ? aspect : 1.f;
  const float n = std::max(nearClip, 1e-4f);
  const float fr = std::max(farClip, n * 1.001f);
  // An off-centre perspective (glm::frustum's), from tangents that are the same everywhere
  // (WorldToScreenPoint reaches the game).
  const glm::vec2 v = verticalExtent(a);
  const float halfWidth = 0.5f * (v.y - v.x) * a;
  glm::mat4 m(0.f);
  m[0][0] = 1.f / halfWidth;
  m[1][1] = 2.f / (v.y - v.x);
  m[2][1] = (v.y + v.x) / (v.y - v.x);
  m[2][2] = -(fr + n) / (fr - n);
  m[2][3] = -1.f;
  m[3][2] = -(2.f * fr * n) / (fr - n);
  return m;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.f;
  const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.f);
  const glm::vec4 clip = projection(aspect) * view;
  const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, -view.z};
}

Camera* Camera::main(const Scene& scene) {
  // From the registry: the first enabled camera on an active object tagged "MainCamera", else the
  // first of any, in scene order.
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  scene.registry().forEachOfType(typeid(Camera), &IsA<Camera>, [&](Component* c) {
    auto* cam = static_cast<Camera*>(c);
    if (!cam->isActiveAndEnabled() || cam->gameObject().GetComponent<Camera>() != cam) return;
    const ListKey k = cam->sceneKey();
    if (cam->gameObject().CompareTag("MainCamera") && (!tagged || k < tagged->sceneKey())) tagged = cam;
    if (!first || k < first->sceneKey()) first = cam;
  });
  return tagged ? tagged : first;
}

void Camera::fields(Fields& f) {
  f("fieldOfView", fieldOfView, {.min = 1, .max = 179});
  f("nearClip", nearClip, {.min = 0.0001});
  f("farClip", farClip, {.min = 0.001});
  f("clearColor", clearColor);
  f("fitAspect", fitAspect, {.min = 0});
  f("fitPivot", fitPivot, {.min = 0, .max = 1});
  f.check(farClip > nearClip, "farClip", "farClip must be greater than nearClip");
}

}  // namespace eng
