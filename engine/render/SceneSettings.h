#pragma once
// The look of the whole scene: sky, fog, ambient and the one directional light. One per scene.
// The sky is a gradient drawn from the skybox material's "_Color1" (bottom, at the horizon and
// below) to "_Color2" (top, straight up); game code blends those colours and fogColor directly.
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {

class Scene;

class SceneSettings : public Behaviour<SceneSettings> {
 public:
  static constexpr const char* TypeName = "SceneSettings";
  static constexpr const char* SkyBottom = "_Color1";
  static constexpr const char* SkyTop = "_Color2";

  Ref<Material> skybox;
  bool fog = true;
  Color fogColor{0.75f, 0.85f, 0.95f, 1.f};
  // Linear fog: none nearer than fogStart, full at fogEnd (world units from the camera).
  float fogStart = 30.f;
  float fogEnd = 150.f;
  Color ambientLight{0.45f, 0.45f, 0.5f, 1.f};
  // The direction the light travels, in world space (normalised by lightDir()).
  glm::vec3 lightDirection{-0.3f, -1.f, 0.5f};
  Color lightColor{1.f, 0.97f, 0.9f, 1.f};

  // Sky colours; without a skybox material both are the fog colour.
  Color skyBottom() const;
  Color skyTop() const;
  glm::vec3 lightDir() const;

  // The scene's settings (first active one), or null.
  static SceneSettings* find(const Scene& scene);

  void fields(Fields& f) override;
};

}  // namespace eng
