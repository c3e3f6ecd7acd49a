#pragma once
// A looping clip's time within its cycle, without a division each frame.
#include <cmath>

#include "engine/math/PortableMath.h"

namespace eng {

// pmath::fmodPositive(x, y) for a clip's unwrapped time x and its length y > 0, the same bits:
// both are the exact remainder. `cycles` is the whole cycles of the last call; while x is still in
// that cycle or the next, the remainder is x - cycles * y, exact because the product of a count
// under 2^28 and a float is, and so is a difference that lands in [0, y) (it is under either
// operand). Anything else takes fmodPositive and sets cycles afresh.
inline double loopTime(double x, double y, double& cycles) {
  if (static_cast<double>(static_cast<float>(y)) == y) {
    for (int i = 0; i < 2 && cycles >= 0 && cycles < 268435456.0; ++i) {
      const double r = x - cycles * y;
      if (r >= 0 && r < y) return r;
      if (!(r >= y)) break;
      cycles += 1;
    }
  }
  const double r = pmath::fmodPositive(x, y);
  cycles = std::floor(x / y);
  return r;
}

}  // namespace eng
