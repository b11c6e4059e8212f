/*
 * Builds a tube by sweeping a polygon ring along a centre line. SetPoints or Reset only fills that
 * line; the mesh changes when Draw turns it into rings, texture coordinates and triangles in
 * member arrays and hands them to one reused mesh. RebuildCrossPoints caches the unit polygon,
 * which Draw refreshes when the corner count has changed. Reserve can be called at any time before
 * drawing, even before the mesh exists.
 */
#include "game/world/TubeRenderer.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QUIVER_TYPE(Visuals::TubeRenderer, "Visuals.TubeRenderer") { Visuals::TubeRenderer::Reflect(type); }

namespace Visuals {

// The centre line is left out because it is filled at run time.
void TubeRenderer::Reflect(Engine::TypeBuilder<TubeRenderer>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("material", &TubeRenderer::material);
  type.Field("crossSegments", &TubeRenderer::crossSegments);
}

// The mesh pointer is deliberately not copied, since two tubes refilling one mesh would overwrite
// each other. The copy's remembered corner count starts at 0, so its first Draw also builds its
// own polygon.
TubeRenderer::TubeRenderer(const TubeRenderer& other)
    : Behaviour(other), vertices(other.vertices), material(other.material),
      crossSegments(other.crossSegments) {}

Engine::MeshRenderer* TubeRenderer::Renderer() { return GetComponent<Engine::MeshRenderer>(); }

void TubeRenderer::Awake() {
  // The buffers of a typical preview, so the first draws already reuse them.
  vertices.reserve(256);
}

void TubeRenderer::Start() {
  if (Engine::MeshRenderer* renderer = Renderer(); renderer && material)
    renderer->SetSharedMaterial(material);
}

void TubeRenderer::OnEnable() {
  if (Engine::MeshRenderer* renderer = Renderer()) renderer->SetEnabled(true);
}

void TubeRenderer::OnDisable() {
  if (Engine::MeshRenderer* renderer = Renderer()) renderer->SetEnabled(false);
}

void TubeRenderer::Reset() {
  vertices.clear();
  vertices.push_back(TubeVertex{Engine::Vector3(0.0f), 1.0f, Engine::Color::White()});
  vertices.push_back(TubeVertex{Engine::Vector3(1.0f, 0.0f, 0.0f), 1.0f, Engine::Color::White()});
}

void TubeRenderer::SetPoints(std::span<const Engine::Vector3> points, std::span<const float> radius,
                             const Engine::Color& col) {
  const size_t n = points.size();
  if (n < 2) return;
  // Surplus radii are accepted and ignored; too few would make the loop below read past the span.
  if (radius.size() < n) {
    Engine::Log::Error("TubeRenderer '{}': {} points but only {} radii; the tube is left as it was",
                       GetGameObject() ? GetGameObject()->Name : std::string(), n, radius.size());
    return;
  }
  vertices.resize(n + 2);
  // Radius 0 shrinks the end ring to a point, which closes the tube. For points (0, 0, 0) and (10,
  // 0, 0) the caps sit at x = -0.1 and x = 10.1.
  vertices[0] = TubeVertex{points[0] + (points[0] - points[1]) * 0.01f, 0.0f, col};
  for (size_t i = 0; i < n; ++i) vertices[i + 1] = TubeVertex{points[i], radius[i], col};
  vertices[n + 1] = TubeVertex{points[n - 1] + (points[n - 1] - points[n - 2]) * 0.01f, 0.0f, col};
}

void TubeRenderer::RebuildCrossPoints() {
  _crossPoints.resize(static_cast<size_t>(crossSegments));
  for (int k = 0; k < crossSegments; ++k) {
    const float theta =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(crossSegments);
    // Four corners give (1, 0), (0, 1), (-1, 0) and (0, -1) in the xy plane, before Draw turns and
    // scales them.
    _crossPoints[static_cast<size_t>(k)] = Engine::Vector3(std::cos(theta), std::sin(theta), 0.0f);
  }
  _lastCrossSegments = crossSegments;
}

void TubeRenderer::Reserve(size_t points) {
  _reservedPoints = points + 2;
  // A negative count cast to size_t would ask for an enormous buffer, hence the floor of 1.
  const size_t corners = static_cast<size_t>(std::max(crossSegments, 1));
  vertices.reserve(_reservedPoints);
  _meshVertices.reserve(_reservedPoints * corners);
  _uvs.reserve(_reservedPoints * corners);
  // Six indices per corner and ring: 30 points with 3 corners reserve 32 * 3 = 96 vertices and 576
  // indices.
  _triangles.reserve(_reservedPoints * corners * 6);
  _lastRing.reserve(corners);
  _currentRing.reserve(corners);
  if (_mesh) _mesh->Reserve(_reservedPoints * corners, _reservedPoints * corners * 6);
}

void TubeRenderer::Draw() {
  Engine::MeshRenderer* renderer = Renderer();
  if (vertices.size() < 2) {
    if (renderer) renderer->SetEnabled(false);
    return;
  }
  if (renderer) renderer->SetEnabled(true);
  // Must come before the cast to size_t and the modulo further down, which need at least one
  // corner.
  if (crossSegments < 1) {
    Engine::Log::Error("TubeRenderer '{}': crossSegments is {}; the old mesh stays",
                       GetGameObject() ? GetGameObject()->Name : std::string(), crossSegments);
    return;
  }
  if (crossSegments != _lastCrossSegments) RebuildCrossPoints();

  const size_t m = vertices.size();
  const size_t s = static_cast<size_t>(crossSegments);
  _meshVertices.assign(m * s, Engine::Vector3(0.0f));
  _uvs.assign(m * s, Engine::Vector2(0.0f));
  // The first ring has no ring before it, so its s * 6 indices stay 0 and form triangles without
  // area. Filling by position keeps the array size a plain product.
  _triangles.assign(m * s * 6, 0u);
  _lastRing.assign(s, 0u);
  _currentRing.assign(s, 0u);

  Engine::Quaternion rotation = Engine::Quat::Identity();
  for (size_t p = 0; p < m; ++p) {
    // Each ring faces along the segment that leaves its point; the last point has none and keeps
    // the rotation of the segment before.
    if (p < m - 1)
      rotation =
          Engine::Quat::FromToRotation(Engine::Vec3::Forward(), vertices[p + 1].point - vertices[p].point);
    for (size_t c = 0; c < s; ++c) {
      const size_t index = p * s + c;
      _meshVertices[index] = vertices[p].point + rotation * _crossPoints[c] * vertices[p].radius;
      // Both coordinates stay below 1: with 3 corners and 5 rings, the last corner of the last
      // ring gets about (0.67, 0.8).
      _uvs[index] = Engine::Vector2(static_cast<float>(c) / static_cast<float>(s),
                                    static_cast<float>(p) / static_cast<float>(m));
      // The old index has to move to _lastRing before the next line overwrites it.
      _lastRing[c] = _currentRing[c];
      _currentRing[c] = static_cast<uint32_t>(index);
    }
    if (p == 0) continue;
    for (size_t c = 0; c < s; ++c) {
      // Wraps the last corner round to the first, closing the side of the tube.
      const size_t next = (c + 1) % s;
      const size_t base = (p * s + c) * 6;
      // Two triangles fill each side with the same winding. For 3 corners, ring 1 and corner 0
      // they are (0, 1, 3) and (3, 1, 4); swapping indices in one would turn its face round.
      _triangles[base + 0] = _lastRing[c];
      _triangles[base + 1] = _lastRing[next];
      _triangles[base + 2] = _currentRing[c];
      _triangles[base + 3] = _currentRing[c];
      _triangles[base + 4] = _lastRing[next];
      _triangles[base + 5] = _currentRing[next];
    }
  }

  // One mesh for the component's life, refilled in place: the filter sees each rebuild through
  // the mesh's version.
  const bool fresh = !_mesh;
  if (fresh) {
    _mesh = std::make_shared<Engine::Mesh>();
    _mesh->Name = "Tube";
    // Smooth normals of each rebuild, worked out only if something draws the tube.
    _mesh->SetNormalsFollowGeometry();
    // Applies a Reserve call made before the mesh existed, which could only record its point
    // count.
    _mesh->Reserve(_reservedPoints * s, _reservedPoints * s * 6);
  }
  _mesh->AssignPositions(_meshVertices);
  _mesh->AssignTriangles(_triangles);
  _mesh->AssignUvs(_uvs);
  // On failure the filter is left alone, although the shared mesh has already been refilled.
  if (!_mesh->IsValid()) {
    Engine::Log::Error("TubeRenderer '{}': the tube mesh is invalid ({})",
                       GetGameObject() ? GetGameObject()->Name : std::string(), _mesh->ValidationError());
    return;
  }
  Engine::MeshFilter* filter = GetComponent<Engine::MeshFilter>();
  if (filter && filter->GetMesh() != _mesh) filter->SetMesh(_mesh);
}

} // namespace Visuals
