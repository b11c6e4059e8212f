#include "game/ai/BallisticVelocity.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Game::AI {

BallisticSolution SolveLowArc(const Engine::Vector3& target, const Engine::Vector3& startPos, float speed,
                              const Engine::Vector3& gravity) {
  // With p(T) = v T + g T^2 / 2 = d and |v| = speed, T^2 solves
  // gg T^4 / 4 - b T^2 + |d|^2 = 0 with b = speed^2 + d.g; the smaller root is the low arc.
  BallisticSolution solution;
  const Engine::Vector3 d = target - startPos;
  const float gg = glm::dot(gravity, gravity);
  const float b = speed * speed + glm::dot(d, gravity);
  const float discriminant = b * b - gg * glm::dot(d, d);
  if (glm::dot(d, d) == 0.0f) {
    solution.Reachable = true; // already there: nothing to launch
    return solution;
  }
  if (discriminant < 0.0f || gg <= 0.0f) return solution;
  const float t = std::sqrt(2.0f * (b - std::sqrt(discriminant)) / gg);
  if (!(t > 0.0f)) return solution;
  solution.Reachable = true;
  solution.FlightTime = t;
  solution.Velocity = d / t - gravity * t * 0.5f;
  return solution;
}

} // namespace Game::AI
