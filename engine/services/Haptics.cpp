/*
 * Gives each haptic kind its enumerator's name as text, and "?" for a value outside the enum.
 */
#include "engine/services/Haptics.h"

namespace eng {

const char* hapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::MediumImpact: return "MediumImpact";
    case HapticKind::HeavyImpact: return "HeavyImpact";
    case HapticKind::Failure: return "Failure";
  }
  return "?";
}

}  // namespace eng
