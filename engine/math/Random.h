#pragma once
// The game's one seedable random generator. Seeding it with InitState replays the same sequence
// of draws, which is what makes headless runs reproducible. Not thread-safe: draw from the main
// thread only.
#include <cstdint>

#include "engine/math/Vector.h"

namespace Engine {

class Random {
public:
  // Restarts the sequence; the same seed always gives the same draws on every platform.
  static void InitState(uint32_t seed);

  // Uniform over [min, max - 1]; min when max <= min.
  static int Range(int min, int max);
  // Uniform over [min, max], both ends included (the bounds may come in either order).
  static float Range(float min, float max);
  // Uniform over [0, 1], both ends included.
  static float Value();

  static Vector3 InsideUnitSphere();
  static Vector3 OnUnitSphere();
  static Vector2 InsideUnitCircle();

  // Maps one raw 32-bit draw onto [0, 1]: the lowest and highest draws give exactly 0 and 1.
  static float UnitFromBits(uint32_t bits);
};

}  // namespace Engine
