/*
 * Links an object to a shared mesh, chosen by built-in name or set in code, and can append that
 * mesh in world space to a caller's triangle list.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

QUIVER_TYPE(Engine::MeshFilter, "Engine.MeshFilter") {
  type.Base<Engine::Component>();
  type.Property<std::string>("Mesh",
                             [](Engine::MeshFilter& f, const std::string& name) { f.SetBuiltinMesh(name); });
}

namespace Engine {

MeshFilter::MeshFilter(const MeshFilter& other) : Component(other), _name(other._name), _mesh(other._mesh) {}

void MeshFilter::SetBuiltinMesh(const std::string& name) {
  _name = name;
  _mesh = Mesh::Builtin(name);
  if (!_mesh) {
    std::string known;
    for (const std::string& n : Mesh::BuiltinNames()) known += (known.empty() ? "" : ", ") + n;
    Log::Error("Unknown built-in mesh \"{}\" (known: {})", name, known);
  }
}

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> mesh) {
  _mesh = std::move(mesh);
  _name = _mesh ? _mesh->Name : std::string();
}

void MeshFilter::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  // A missing or invalid mesh adds nothing, so bad indices never reach the caller's list.
  if (!_mesh || !_mesh->IsValid()) return;
  const Transform* t = GetTransform();
  // Taken before the vertices are added, so several meshes can share one list: with 24 vertices
  // already there, index 3 becomes 27.
  const int base = static_cast<int>(vertices.size());
  for (const Vector3& p : _mesh->Positions()) vertices.push_back(t->TransformPoint(p));
  for (uint32_t i : _mesh->Triangles()) indices.push_back(base + static_cast<int>(i));
}

} // namespace Engine
