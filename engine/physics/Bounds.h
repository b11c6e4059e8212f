#pragma once
// An axis-aligned box in world space, given by its centre and half-size; colliders report their
// extent with it.
#include "engine/math/Vector.h"

#include <glm/common.hpp>

namespace Engine {

struct Bounds {
  Vector3 Center{0.0f};
  Vector3 Extents{0.0f};

  static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  Vector3 Min() const { return Center - Extents; }
  Vector3 Max() const { return Center + Extents; }
  Vector3 Size() const { return Extents * 2.0f; }
  bool Contains(const Vector3& p) const {
    const Vector3 d = glm::abs(p - Center);
    return d.x <= Extents.x && d.y <= Extents.y && d.z <= Extents.z;
  }
  bool Intersects(const Bounds& other) const {
    const Vector3 d = glm::abs(other.Center - Center);
    const Vector3 r = Extents + other.Extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
  }
};

} // namespace Engine
