/*
 * Keeps a mesh's geometry and the data derived from it in step. Changes to the geometry raise a
 * version number, which lets IsValid reuse its last answer. Normals are lazy: a request only sets
 * a flag, and the work waits for the next read. A one-off request still open when positions or
 * triangles are replaced is worked out first, from the old geometry. Built-in shapes are made once
 * per name and then shared.
 */
#include "engine/render/Mesh.h"

#include "engine/render/MeshPrimitives.h"

#include <glm/geometric.hpp>

#include <map>

namespace Engine {

namespace {
// One hook serves all meshes; while it is null, a dying mesh releases nothing.
Mesh::ReleaseHook g_releaseHook = nullptr;
}

// Reading through Normals() settles a pending request in the source, so the copy starts with
// finished normals. The backend handle stays 0, since two meshes holding one handle would release
// it twice.
Mesh::Mesh(const Mesh& other)
    : Name(other.Name), _positions(other._positions), _normals(other.Normals()), _uvs(other._uvs),
      _triangles(other._triangles), _bounds(other._bounds) {}

Mesh::~Mesh() {
  if (BackendHandle && g_releaseHook) g_releaseHook(BackendHandle);
}

void Mesh::SetReleaseHook(ReleaseHook hook) { g_releaseHook = hook; }

void Mesh::SetPositions(std::vector<Vector3> positions) {
  SettleNormals();
  _positions = std::move(positions);
  RecalculateBounds();
  Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  // Both flags must go, or the next read would replace the given normals with computed ones.
  _normalsPending = false;
  _normalsFollow = false;
  _normals = std::move(normals);
  Changed();
}

void Mesh::SetUvs(std::vector<Vector2> uvs) {
  _uvs = std::move(uvs);
  Changed();
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
  SettleNormals();
  _triangles = std::move(triangles);
  Changed();
}

// The span must not point into this mesh's own positions, as vector::assign forbids a source
// inside itself.
void Mesh::AssignPositions(std::span<const Vector3> positions) {
  SettleNormals();
  _positions.assign(positions.begin(), positions.end());
  RecalculateBounds();
  Changed();
}
void Mesh::AssignUvs(std::span<const Vector2> uvs) {
  _uvs.assign(uvs.begin(), uvs.end());
  Changed();
}
void Mesh::AssignTriangles(std::span<const uint32_t> triangles) {
  SettleNormals();
  _triangles.assign(triangles.begin(), triangles.end());
  Changed();
}
// Only capacity changes, so the version stays. Refill with the Assign methods: the Set ones move
// the caller's storage in and lose the reserved room.
void Mesh::Reserve(size_t vertices, size_t indices) {
  _positions.reserve(vertices);
  _normals.reserve(vertices);
  _uvs.reserve(vertices);
  _triangles.reserve(indices);
}

void Mesh::Clear() {
  _positions.clear();
  // A one-off request is dropped with the old geometry; follow mode stays pending for the next
  // refill.
  _normalsPending = _normalsFollow;
  _normals.clear();
  _uvs.clear();
  _triangles.clear();
  _bounds = Bounds{};
  Changed();
}

// Ask once the geometry is complete. Outside follow mode, a later SetTriangles first settles the
// normals from the old triangles and does not redo them for the new ones.
void Mesh::RecalculateNormals() {
  _normalsPending = true;
  Changed();
}

void Mesh::SetNormalsFollowGeometry() {
  _normalsFollow = true;
  _normalsPending = true;
  Changed();
}

void Mesh::ComputeNormals() const {
  _normalsPending = false;
  // Reuses the normals' storage, so meshes rebuilt every frame allocate nothing here.
  std::vector<Vector3>& normals = _normals;
  normals.assign(_positions.size(), Vector3(0.0f));
  const size_t n = _positions.size();
  // Stops before an incomplete last triangle: with 7 indices it handles two and ignores the
  // seventh.
  for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
    const uint32_t a = _triangles[t], b = _triangles[t + 1], c = _triangles[t + 2];
    if (a >= n || b >= n || c >= n) continue;
    // Clockwise front faces in this left-handed space: the front normal is (b - a) x (c - a).
    const Vector3 face = glm::cross(_positions[b] - _positions[a], _positions[c] - _positions[a]);
    // The cross product's length is twice the triangle's area, so larger triangles pull a shared
    // vertex's normal harder.
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& v : normals) {
    const float length = glm::length(v);
    // Vertices without a usable triangle, or whose faces cancel out, point up instead of dividing
    // by zero.
    v = length > 1e-20f ? v / length : Vector3(0.0f, 1.0f, 0.0f);
  }
}

void Mesh::RecalculateBounds() {
  if (_positions.empty()) {
    _bounds = Bounds{};
    return;
  }
  // Starts from a real position and not from zero, so a mesh spanning x 2 to 5 does not get a box
  // reaching back to 0.
  Vector3 lo = _positions.front(), hi = _positions.front();
  for (const Vector3& p : _positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  _bounds = Bounds::FromMinMax(lo, hi);
}

std::string Mesh::ValidationError() const {
  if (_triangles.size() % 3 != 0) return "the triangle list is not a multiple of three";
  const size_t n = _positions.size();
  for (uint32_t index : _triangles)
    if (index >= n)
      return "triangle index " + std::to_string(index) + " is past the " + std::to_string(n) + " vertices";
  // Pending normals will be one per vertex: the positions have not changed since they were asked for.
  if (!_normalsPending && !_normals.empty() && _normals.size() != n)
    return "the normals are not one per vertex";
  if (!_uvs.empty() && _uvs.size() != n) return "the texture coordinates are not one per vertex";
  return {};
}

bool Mesh::IsValid() const {
  // Versions start at 1 and the checked one at 0, so the first call does the full check.
  if (_checkedVersion != _version) {
    _valid = ValidationError().empty();
    _checkedVersion = _version;
  }
  return _valid;
}

std::shared_ptr<const Mesh> Mesh::Builtin(std::string_view name) {
  static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> mesh = MeshPrimitives::Create(name);
  // An unknown name is not cached, so each such call asks Create again.
  if (!mesh) return nullptr;
  mesh->Name = std::string(name);
  cache.emplace(std::string(name), mesh);
  return mesh;
}

std::vector<std::string> Mesh::BuiltinNames() {
  return {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
}

} // namespace Engine
