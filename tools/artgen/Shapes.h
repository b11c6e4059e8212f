#pragma once
// Low-poly shapes for the art kit: every face keeps its own vertices and normal, so the models
// read as cut facets with flat colours. Coordinates are the engine's: left-handed, Y up, Z
// forward, metres; front faces wind clockwise.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace ArtGen {

struct MeshData {
  std::vector<glm::vec3> Positions;
  std::vector<glm::vec3> Normals;
  std::vector<glm::vec2> Uvs;
  std::vector<uint32_t> Indices;

  bool Empty() const { return Indices.empty(); }
  // One flat triangle facing `outward` (its winding is fixed to suit).
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, float uvScale = 1.0f);
  // A flat four-cornered face, corners in order around it.
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward, float uvScale = 1.0f);
  void Append(const MeshData& other);
  // Moves every vertex: scaled, then rotated by Euler degrees (the engine's order), then moved.
  MeshData& Transform(glm::vec3 offset, glm::vec3 eulerDegrees = glm::vec3(0.0f),
                      glm::vec3 scale = glm::vec3(1.0f));
};

glm::quat Euler(glm::vec3 degrees);

// A box around `centre`; the top face is `topScale` times the bottom in x and z (a tapered block).
MeshData Box(glm::vec3 centre, glm::vec3 size, glm::vec2 topScale = glm::vec2(1.0f), float uvScale = 1.0f);
// A prism along Y from `base` up by `height`: n sides, radii at the bottom and top (0 makes a cone).
MeshData Cylinder(glm::vec3 base, float bottomRadius, float topRadius, float height, int sides,
                  float uvScale = 1.0f);
// A faceted ball.
MeshData Ball(glm::vec3 centre, glm::vec3 radii, int rings, int segments);
// A flat ring in the XY plane facing -Z (an archery target face), from inner to outer radius.
MeshData Ring(glm::vec3 centre, float inner, float outer, int segments);
// A height field on a square grid centred on the origin (the ground): heights(x, z).
MeshData Terrain(float size, int cells, float (*height)(float x, float z), float uvScale);

} // namespace ArtGen
