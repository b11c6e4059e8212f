/*
 * Holds a triangle mesh and hands it out in two forms: a Bullet shape in scaled local space, and
 * plain world-space triangles for the navigation bake. The setters only store data and raise a
 * revision; the shape key carries that revision, which is how a changed mesh leads to a rebuilt
 * shape. Both forms skip triangles whose indices name no vertex.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
// The caller must make sure that first + 2 is still inside the index list; only the values are
// checked here.
bool ValidTriangle(const std::vector<Vector3>& vertices, const std::vector<int>& indices, size_t first) {
  const int count = static_cast<int>(vertices.size());
  for (size_t k = first; k < first + 3; ++k)
    if (indices[k] < 0 || indices[k] >= count) return false;
  return true;
}
} // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
  _vertices = std::move(vertices);
  _indices = std::move(indices);
  ++_revision;
}

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
  _vertices = std::move(vertices);
  ++_revision;
}

void MeshCollider::SetIndices(std::vector<int> indices) {
  _indices = std::move(indices);
  ++_revision;
}

// Comparing whole vertex lists would be slow, so the revision alone stands for the mesh; each new
// setter must raise it too.
ShapeKey MeshCollider::CurrentShapeKey() const { return {{}, _revision}; }

void MeshCollider::BuildShape(const Vector3& scale, ShapeStorage& out) const {
  const std::string name = GetGameObject() ? GetGameObject()->Name : std::string("?");
  if (_indices.size() % 3 != 0)
    Log::Error("MeshCollider on \"{}\": {} indices is not a whole number of triangles", name,
               _indices.size());
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  int dropped = 0;
  // Writing i + 2 on the left avoids unsigned wrap-around on an empty list and leaves out a
  // partial triangle: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
    if (!ValidTriangle(_vertices, _indices, i)) {
      ++dropped;
      continue;
    }
    mesh->addTriangle(BulletConvert::ToBt(_vertices[_indices[i]] * scale),
                      BulletConvert::ToBt(_vertices[_indices[i + 1]] * scale),
                      BulletConvert::ToBt(_vertices[_indices[i + 2]] * scale));
  }
  if (dropped > 0)
    Log::Error("MeshCollider on \"{}\": dropped {} triangles with indices outside the {} vertices", name,
               dropped, _vertices.size());
  if (mesh->getNumTriangles() == 0) return;
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  // A thin margin: Bullet needs one for stable contacts with triangles, and bodies rest only 1 cm
  // above the real surface.
  shape->setMargin(0.01f);
  // The Bullet shape only points at the mesh data, so both are handed over together and the mesh
  // must outlive the shape.
  out.Mesh = std::move(mesh);
  out.Shape = std::move(shape);
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  if (IsTrigger || !IsActiveAndEnabled()) return;
  const Transform* t = GetTransform();
  const int base = static_cast<int>(vertices.size());
  // Every vertex is appended, even an unused one, so indices need just one offset: with 8 vertices
  // already there, index 2 becomes 10.
  for (const Vector3& v : _vertices) vertices.push_back(t->TransformPoint(v));
  for (size_t i = 0; i + 2 < _indices.size(); i += 3)
    if (ValidTriangle(_vertices, _indices, i))
      for (size_t k = i; k < i + 3; ++k) indices.push_back(base + _indices[k]);
}

} // namespace Engine
