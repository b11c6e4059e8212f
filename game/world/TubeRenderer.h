#pragma once
// Turns a polyline with a radius per point into a closed tube mesh on its object's mesh filter;
// the aiming preview draws its flight path with it. The centre line, the mesh and every array the
// mesh is built from are kept and refilled on each rebuild, so redrawing the same number of points
// allocates nothing.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Visuals {

class TubeRenderer : public Engine::Behaviour {
public:
  struct TubeVertex {
    Engine::Vector3 point{0.0f};
    float radius = 1.0f;
    Engine::Color color = Engine::Color::White();
  };

  TubeRenderer() = default;
  // A copy keeps the designer's values; it builds its own mesh.
  TubeRenderer(const TubeRenderer& other);

  // The tube's centre line.
  std::vector<TubeVertex> vertices;
  // Given to the mesh renderer at start.
  std::shared_ptr<Engine::Material> material;
  // Corners of the cross-section.
  int crossSegments = 3;

  // The centre line becomes two vertices, (0, 0, 0) and (1, 0, 0), radius 1, white.
  void Reset();
  // The centre line from the points with their radii (one per point) in one colour, closed by two
  // pointed caps 1 % of the end segments long. Fewer than two points leave the line as it was.
  void SetPoints(std::span<const Engine::Vector3> points, std::span<const float> radius,
                 const Engine::Color& col);
  // Rebuilds the mesh from the centre line; with fewer than two vertices the renderer goes off.
  void Draw();
  // Room for a centre line of up to `points` points (caps added) at the current corner count, so
  // that drawing a longer line later grows no buffer (the aim preview redraws every step).
  void Reserve(size_t points);

  // The unit circle of the cross-section and the value it was built for.
  const std::vector<Engine::Vector3>& CrossPoints() const { return _crossPoints; }
  int LastCrossSegments() const { return _lastCrossSegments; }
  // The mesh the last Draw built; none before the first.
  const Engine::Mesh* BuiltMesh() const { return _mesh.get(); }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Engine::TypeBuilder<TubeRenderer>& type);

private:
  Engine::MeshRenderer* Renderer();
  void RebuildCrossPoints();

  std::vector<Engine::Vector3> _crossPoints;
  size_t _reservedPoints = 0;
  int _lastCrossSegments = 0;
  std::shared_ptr<Engine::Mesh> _mesh;
  std::vector<Engine::Vector3> _meshVertices;
  std::vector<Engine::Vector2> _uvs;
  std::vector<uint32_t> _triangles;
  std::vector<uint32_t> _lastRing;
  std::vector<uint32_t> _currentRing;
};

} // namespace Visuals
