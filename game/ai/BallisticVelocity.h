#pragma once
// The launch velocity of a given speed that carries a projectile from a start point to a target
// under constant gravity, on the flatter (shorter-time) of the two arcs.
#include "engine/math/Vector.h"

namespace Game::AI {

struct BallisticSolution {
  bool Reachable = false;
  float FlightTime = 0.0f;
  Engine::Vector3 Velocity{0.0f};
};

// Unreachable (target too far for the speed, or no gravity): Reachable false and a zero velocity.
BallisticSolution SolveLowArc(const Engine::Vector3& target, const Engine::Vector3& startPos, float speed,
                              const Engine::Vector3& gravity);

} // namespace Game::AI
