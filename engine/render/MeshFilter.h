#pragma once
// Holds the mesh its object's renderer draws: a built-in shape by name ("Cube", "Sphere", ...) or a
// procedural mesh set in code. Also describes the mesh as world triangles for level tools
// (navigation bakes) when the object is marked static.
#include "engine/core/Component.h"
#include "engine/core/StaticGeometry.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace Engine {

class MeshFilter : public Component, public IStaticGeometrySource {
public:
  MeshFilter() = default;
  MeshFilter(const MeshFilter& other);

  // The built-in shape's name, or the name of the mesh set in code.
  const std::string& MeshName() const { return _name; }
  // Picks a built-in shape; an unknown name logs an error and leaves no mesh.
  void SetBuiltinMesh(const std::string& name);
  // A mesh made in code; the filter shares it (a copy of the object shares it too).
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }

  void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

private:
  std::string _name;
  std::shared_ptr<const Mesh> _mesh;
};

} // namespace Engine
