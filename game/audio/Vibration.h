#pragma once
// A haptic plays only while the player has vibration on.
#include "engine/services/Haptics.h"

namespace eng {
class Engine;
}

void PlayHaptic(eng::Engine& e, eng::HapticKind kind);
