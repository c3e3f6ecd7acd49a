/*
 * Keeps one instance alive across scene loads so that its flag outlasts a reload. The first to
 * wake registers itself; later copies destroy themselves.
 */
#include "game/core/GlobalVariables.h"

#include "engine/scene/Scene.h"

eng::Ref<GlobalVariables> GlobalVariables::instance;

void GlobalVariables::Awake() {
  if (instance && instance.get() != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = ref<GlobalVariables>();
  scene().DontDestroyOnLoad(gameObject());
  fromRestart = false;
}

void GlobalVariables::OnDestroy() {
  if (instance.raw() == this) instance.reset();
}
