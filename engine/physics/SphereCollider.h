#pragma once
// A sphere collider. Center may move at run time (the physics scene takes it up at the next
// SyncTransforms or step), which is how predicted head positions are tried out.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
  Vector3 Center{0.0f};
  float Radius = 0.5f;

protected:
  Vector3 ShapeCenter() const override { return Center; }
  ShapeKey CurrentShapeKey() const override;
  void BuildShape(const Vector3& scale, ShapeStorage& out) const override;
};

} // namespace Engine
