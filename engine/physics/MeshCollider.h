#pragma once
// A static triangle mesh collider for level geometry: vertices in the object's local space and
// three indices per triangle. It never moves with a dynamic body; it also describes itself as
// triangles for the navigation bake.
#include "engine/core/StaticGeometry.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace Engine {

class MeshCollider : public Collider, public IStaticGeometrySource {
public:
  // Replaces the mesh; indices that do not name a vertex drop their triangle (with a log error).
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
  void SetVertices(std::vector<Vector3> vertices);
  void SetIndices(std::vector<int> indices);
  const std::vector<Vector3>& Vertices() const { return _vertices; }
  const std::vector<int>& Indices() const { return _indices; }

  void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
  ShapeKey CurrentShapeKey() const override;
  void BuildShape(const Vector3& scale, ShapeStorage& out) const override;
  bool IsStaticMesh() const override { return true; }

private:
  std::vector<Vector3> _vertices;
  std::vector<int> _indices;
  uint64_t _revision = 0;
};

} // namespace Engine
