#pragma once
// Triangle geometry for mesh renderers: positions, normals, texture coordinates and triangles
// (three indices each, clockwise when seen from the front). Built-in shapes come from
// Mesh::Builtin; procedural meshes are filled in code. Texture coordinates have v up: (0, 0) is
// the bottom-left corner of the picture.
#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Mesh {
public:
  Mesh() = default;
  // A copy has the same geometry and no GPU copy of its own yet.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh();

  std::string Name;

  const std::vector<Vector3>& Positions() const { return _positions; }
  const std::vector<Vector3>& Normals() const {
    if (_normalsPending) ComputeNormals();
    return _normals;
  }
  const std::vector<Vector2>& Uvs() const { return _uvs; }
  const std::vector<uint32_t>& Triangles() const { return _triangles; }
  int VertexCount() const { return static_cast<int>(_positions.size()); }

  // Setting positions recomputes the bounds.
  void SetPositions(std::vector<Vector3> positions);
  void SetNormals(std::vector<Vector3> normals);
  void SetUvs(std::vector<Vector2> uvs);
  void SetTriangles(std::vector<uint32_t> triangles);
  // Copies into the storage the mesh already holds, so a mesh rebuilt every frame with the same
  // size allocates nothing.
  void AssignPositions(std::span<const Vector3> positions);
  void AssignUvs(std::span<const Vector2> uvs);
  void AssignTriangles(std::span<const uint32_t> triangles);
  // Room for that many vertices and triangle indices, so that refilling up to that size later
  // allocates nothing.
  void Reserve(size_t vertices, size_t indices);
  void Clear();

  // Smooth normals: every vertex gets the normalised sum of the face normals of its triangles.
  // Worked out when first read (or before the geometry next changes), so a mesh rebuilt every
  // physics step that nothing draws (the aim preview in a headless run) does not pay for them.
  void RecalculateNormals();
  // From now on the normals are always the smooth normals of the current geometry (as if
  // RecalculateNormals ran after every change), worked out only when read: for a procedural mesh
  // refilled all the time. SetNormals ends it.
  void SetNormalsFollowGeometry();
  void RecalculateBounds();
  // Local-space box around every position.
  const Bounds& GetBounds() const { return _bounds; }

  // True when the triangles name existing vertices, come in threes, and the normals and uvs are
  // either absent or one per vertex. A renderer skips an invalid mesh and logs why once.
  bool IsValid() const;
  std::string ValidationError() const;
  // Counts changes; the drawing backend uploads again when it moves.
  uint64_t Version() const { return _version; }

  // "Cube" (1 m), "Sphere" (0.5 m radius), "Capsule" (2 m tall, 0.5 m radius, along Y),
  // "Cylinder" (2 m tall, 0.5 m radius), "Plane" (10 x 10 m facing up), "Quad" (1 x 1 m facing
  // -Z). Shared and never to be modified; none for an unknown name.
  static std::shared_ptr<const Mesh> Builtin(std::string_view name);
  static std::vector<std::string> BuiltinNames();

  // Slot for the drawing backend; its release hook runs when a mesh that holds a slot dies.
  mutable uint32_t BackendHandle = 0;
  mutable uint64_t BackendVersion = 0;
  using ReleaseHook = void (*)(uint32_t handle);
  static void SetReleaseHook(ReleaseHook hook);

private:
  void Changed() { ++_version; }
  // Fills the normals a RecalculateNormals asked for, from the geometry as it is now.
  void ComputeNormals() const;
  // Called before the positions or triangles change, so pending normals match the geometry they
  // were asked for.
  void SettleNormals() {
    if (_normalsFollow)
      _normalsPending = true;
    else if (_normalsPending)
      ComputeNormals();
  }

  std::vector<Vector3> _positions;
  mutable std::vector<Vector3> _normals;
  mutable bool _normalsPending = false;
  bool _normalsFollow = false;
  std::vector<Vector2> _uvs;
  std::vector<uint32_t> _triangles;
  Bounds _bounds;
  uint64_t _version = 1;
  // IsValid's answer for a version, so the per-frame check does not walk the triangles again.
  mutable uint64_t _checkedVersion = 0;
  mutable bool _valid = false;
};

} // namespace Engine
