#pragma once
// A half-line from an origin along a unit direction, as cameras produce for a screen point.
#include "engine/math/Vector.h"

#include <glm/geometric.hpp>

namespace Engine {

struct Ray {
  Vector3 Origin{0.0f};
  Vector3 Direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  // The direction is normalised; a zero direction becomes forward.
  Ray(const Vector3& origin, const Vector3& direction) : Origin(origin) {
    const float length = glm::length(direction);
    Direction = length > 1e-12f ? direction / length : Vector3(0.0f, 0.0f, 1.0f);
  }
  Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

} // namespace Engine
