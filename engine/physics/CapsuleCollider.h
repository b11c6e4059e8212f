#pragma once
// A capsule collider: a cylinder with hemispherical ends along one local axis. Height is the full
// length including both ends; a height below twice the radius gives a sphere.
#include "engine/physics/Collider.h"

namespace Engine {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
public:
  Vector3 Center{0.0f};
  float Radius = 0.5f;
  float Height = 2.0f;
  CapsuleAxis Direction = CapsuleAxis::Y;

protected:
  Vector3 ShapeCenter() const override { return Center; }
  ShapeKey CurrentShapeKey() const override;
  void BuildShape(const Vector3& scale, ShapeStorage& out) const override;
};

} // namespace Engine
