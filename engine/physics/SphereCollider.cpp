/*
 * Turns the radius into a Bullet sphere and a key describing it.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ShapeKey SphereCollider::CurrentShapeKey() const { return {{Radius, 0.0f, 0.0f, 0.0f}, 0}; }

void SphereCollider::BuildShape(const Vector3& scale, ShapeStorage& out) const {
  // The largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
  const float r = std::max(std::abs(Radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
  out.Shape = std::make_unique<btSphereShape>(r);
}

} // namespace Engine
