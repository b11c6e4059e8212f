#pragma once
// A box collider: Size along the object's local axes around Center (both before scale). It also
// describes itself as triangles for the navigation bake.
#include "engine/core/StaticGeometry.h"
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider, public IStaticGeometrySource {
public:
  Vector3 Center{0.0f};
  Vector3 Size{1.0f};

  void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
  Vector3 ShapeCenter() const override { return Center; }
  ShapeKey CurrentShapeKey() const override;
  void BuildShape(const Vector3& scale, ShapeStorage& out) const override;
};

} // namespace Engine
