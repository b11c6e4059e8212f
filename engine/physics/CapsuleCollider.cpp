/*
 * Builds a Bullet capsule along the chosen local axis from the collider's radius, full height and
 * world scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ShapeKey CapsuleCollider::CurrentShapeKey() const {
  return {{Radius, Height, static_cast<float>(Direction), 0.0f}, 0};
}

void CapsuleCollider::BuildShape(const Vector3& scale, ShapeStorage& out) const {
  const int axis = std::clamp(static_cast<int>(Direction), 0, 2);
  // Bullet's end caps are round, so the larger of the two cross-axis scales sets the radius.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float r = std::max(std::abs(Radius) * across, 1e-4f);
  const float length = std::abs(Height) * scale[axis];
  // Bullet takes the length between the cap centres: length 2 with r 0.5 gives 1, length 0.8 gives
  // 0, a sphere.
  const float cylinder = std::max(length - 2.0f * r, 0.0f);
  switch (axis) {
  case 0:
    out.Shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    break;
  case 2:
    out.Shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    break;
  default:
    out.Shape = std::make_unique<btCapsuleShape>(r, cylinder);
    break;
  }
}

} // namespace Engine
