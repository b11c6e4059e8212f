#pragma once
// Implemented by components that can describe their shape as world-space triangles (box and mesh
// colliders, mesh filters), so that facilities such as the navigation bake can gather level
// geometry without knowing which facility owns the shape.
#include "engine/math/Vector.h"

#include <vector>

namespace Engine {

class IStaticGeometrySource {
public:
  virtual ~IStaticGeometrySource() = default;
  // Appends world-space vertices and triangle indices (three per triangle, indices into
  // `vertices`, counted from the vertices already present).
  virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;
};

} // namespace Engine
