/*
 * Keeps a single object alive across scene loads: the first to wake registers itself, later copies
 * destroy themselves and leave the reference alone.
 */
#include "game/core/SingletonScript.h"

#include "engine/scene/Scene.h"

eng::Ref<SingletonScript> SingletonScript::instance;

void SingletonScript::Awake() {
  if (instance && instance.get() != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = ref<SingletonScript>();
  scene().DontDestroyOnLoad(gameObject());
}

void SingletonScript::OnDestroy() {
  if (instance.raw() == this) instance.reset();
}
