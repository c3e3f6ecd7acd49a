/*
 * Works out the sky colours and light direction from the scene's editable settings: the skybox
 * material is asked first when there is one, and the direction is normalised on every read, so
 * lightDirection may have any length.
 */
#include "engine/render/SceneSettings.h"

#include "engine/scene/Scene.h"

namespace eng {

Color SceneSettings::skyBottom() const {
  const Material* m = skybox.get();
  return m ? m->GetColor(SkyBottom, fogColor) : fogColor;
}

Color SceneSettings::skyTop() const {
  const Material* m = skybox.get();
  return m ? m->GetColor(SkyTop, fogColor) : fogColor;
}

glm::vec3 SceneSettings::lightDir() const {
  // A near-zero vector cannot be divided by its length, so light falls straight down; (0, 0, 2)
  // gives (0, 0, 1).
  const float len = glm::length(lightDirection);
  return len > 1e-6f ? lightDirection / len : glm::vec3(0, -1, 0);
}

SceneSettings* SceneSettings::find(const Scene& scene) { return scene.FindObjectOfType<SceneSettings>(); }

void SceneSettings::fields(Fields& f) {
  f("skybox", skybox);
  f("fog", fog);
  f("fogColor", fogColor);
  f("fogStart", fogStart, {.min = 0});
  f("fogEnd", fogEnd, {.min = 0});
  f("ambientLight", ambientLight);
  f("lightDirection", lightDirection);
  f("lightColor", lightColor);
  f.check(fogEnd >= fogStart, "fogEnd", "fogEnd must not be less than fogStart");
}

}  // namespace eng
