/*
 * Passes a haptic to the engine's service, or drops it if there is none.
 */
#include "game/audio/Vibration.h"

#include "engine/core/Engine.h"
#include "game/core/GamePreferences.h"

void PlayHaptic(eng::Engine& e, eng::HapticKind kind) {
  if (GamePreferences::IsVibrationOn() && e.haptics) e.haptics->play(kind);
}
