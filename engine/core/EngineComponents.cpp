/*
 * Fills a registry with the engine's component types, so that scene data can create them by name.
 */
#include "engine/core/EngineComponents.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/path/BezierPath.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {

// Each add<T>() stores a factory under T::TypeName, so T must be default-constructible and its
// name unlike the others. A type registered neither here nor by another caller makes create()
// return null. The order of the calls has no effect, and a second call on the same registry
// changes nothing, because each name meets the same factory again.
void RegisterEngineComponents(ComponentRegistry& r) {
  r.add<AnimationClip>();
  r.add<Animator>();
  r.add<AudioClip>();
  r.add<AudioMixer>();
  r.add<AudioSource>();
  r.add<BezierPath>();
  r.add<PathFollower>();
  r.add<BoxCollider>();
  r.add<CapsuleCollider>();
  r.add<SphereCollider>();
  r.add<Rigidbody>();
  r.add<Camera>();
  r.add<Material>();
  r.add<MeshRenderer>();
  r.add<ParticleSystem>();
  r.add<SceneSettings>();
  r.add<Button>();
  r.add<Canvas>();
  r.add<Image>();
  r.add<RectTransform>();
  r.add<Sprite>();
  r.add<Text>();
  r.add<Toggle>();
}

}  // namespace eng
