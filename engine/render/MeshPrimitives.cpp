/*
 * Generates the built-in shapes from code. Each shape function adds vertices and triangles to a
 * Builder, whose Finish fixes the winding and moves the lists into a new Mesh. The shapes can
 * therefore list corners in whichever order is handy, as long as their normals point outwards.
 * Corners are shared only where position, normal and texture coordinate all agree; hard edges and
 * picture seams get duplicates.
 */
#include "engine/render/MeshPrimitives.h"

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Engine::MeshPrimitives {

namespace {
struct Builder {
  std::vector<Vector3> Positions;
  std::vector<Vector3> Normals;
  std::vector<Vector2> Uvs;
  std::vector<uint32_t> Triangles;

  uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    Positions.push_back(p);
    Normals.push_back(n);
    Uvs.push_back(uv);
    return static_cast<uint32_t>(Positions.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { Triangles.insert(Triangles.end(), {a, b, c}); }

  // A rectangle facing along n, with v the picture's up direction on it; u = n x v is its right.
  void Face(const Vector3& centre, const Vector3& n, const Vector3& v, float halfWidth, float halfHeight) {
    // Both n and v must be unit vectors at right angles, or the rectangle is skewed or shrinks.
    // For the quad, n = (0, 0, -1) and v = (0, 1, 0) give u = (1, 0, 0).
    const Vector3 u = glm::cross(n, v) * halfWidth;
    const Vector3 up = v * halfHeight;
    const uint32_t a = Vertex(centre - u - up, n, {0, 0});
    const uint32_t b = Vertex(centre - u + up, n, {0, 1});
    const uint32_t c = Vertex(centre + u + up, n, {1, 1});
    const uint32_t d = Vertex(centre + u - up, n, {1, 0});
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // Turns every triangle so that its clockwise front faces the way its vertex normals point.
  void Orient() {
    for (size_t t = 0; t + 2 < Triangles.size(); t += 3) {
      const uint32_t a = Triangles[t], b = Triangles[t + 1], c = Triangles[t + 2];
      const Vector3 face = glm::cross(Positions[b] - Positions[a], Positions[c] - Positions[a]);
      const Vector3 wanted = Normals[a] + Normals[b] + Normals[c];
      // Swapping two corners reverses the winding. Triangles collapsed to a line, as at a sphere's
      // poles, give about zero here and draw nothing either way.
      if (glm::dot(face, wanted) < 0.0f) std::swap(Triangles[t + 1], Triangles[t + 2]);
    }
  }

  // Orient has to come first, since the lists are moved out afterwards and the builder is left
  // spent.
  std::shared_ptr<Mesh> Finish() {
    Orient();
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(std::move(Positions));
    mesh->SetNormals(std::move(Normals));
    mesh->SetUvs(std::move(Uvs));
    mesh->SetTriangles(std::move(Triangles));
    return mesh;
  }
};

// A grid of rings from the south pole up: ring i sits at polar angle pi * i / stacks. A capsule
// stretches the sphere apart at its equator by `stretch` on each side.
void SphereGrid(Builder& b, float radius, int stacks, int slices, float stretch) {
  const uint32_t first = static_cast<uint32_t>(b.Positions.size());
  int rings = 0;
  for (int i = 0; i <= stacks; ++i) {
    const float theta = Mathf::PI * i / stacks;
    // The capsule's equator ring is doubled so each half keeps its own offset.
    const int copies = (stretch > 0.0f && i * 2 == stacks) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      // Of the doubled equator, copy 0 closes the lower half and copy 1 opens the upper one; the
      // band between them is the capsule's straight side. This needs an even `stacks`, because an
      // odd count has no ring at the equator.
      const bool upper = copies == 2 ? copy == 1 : i * 2 > stacks;
      const float offset = stretch > 0.0f ? (upper ? stretch : -stretch) : 0.0f;
      for (int j = 0; j <= slices; ++j) {
        const float phi = 2.0f * Mathf::PI * j / slices;
        const Vector3 n(std::sin(theta) * std::sin(phi), -std::cos(theta), std::sin(theta) * std::cos(phi));
        // A capsule takes v from height, so the picture is not squeezed along the side. With
        // radius and stretch both 0.5, the two equator rings get 0.25 and 0.75.
        const float v = stretch > 0.0f
                            ? (n.y * radius + offset + radius + stretch) / (2.0f * (radius + stretch))
                            : static_cast<float>(i) / stacks;
        b.Vertex(n * radius + Vector3(0, offset, 0), n, {static_cast<float>(j) / slices, v});
      }
      ++rings;
    }
  }
  // Each ring has one vertex more than it has slices: the last repeats the first position with u =
  // 1 instead of 0, so the picture does not run backwards across the seam.
  const uint32_t row = static_cast<uint32_t>(slices + 1);
  for (int r = 0; r + 1 < rings; ++r)
    for (int j = 0; j < slices; ++j) {
      // c lies directly above a in the next ring. With 32 slices, r = 1 and j = 2 give a = 35 and
      // c = 68.
      const uint32_t a = first + r * row + j, c = a + row;
      b.Triangle(a, c, c + 1);
      b.Triangle(a, c + 1, a + 1);
    }
}

std::shared_ptr<Mesh> Cube() {
  Builder b;
  const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  for (const Vector3& n : {x, -x, z, -z}) b.Face(n * 0.5f, n, y, 0.5f, 0.5f);
  // Top and bottom need another up direction: y crossed with itself is zero and would collapse the
  // face.
  b.Face(y * 0.5f, y, z, 0.5f, 0.5f);
  b.Face(-y * 0.5f, -y, -z, 0.5f, 0.5f);
  return b.Finish();
}

std::shared_ptr<Mesh> Cylinder() {
  Builder b;
  constexpr int slices = 32;
  const float radius = 0.5f, half = 1.0f;
  for (int j = 0; j <= slices; ++j) {
    const float phi = 2.0f * Mathf::PI * j / slices;
    const Vector3 n(std::sin(phi), 0.0f, std::cos(phi));
    const float u = static_cast<float>(j) / slices;
    b.Vertex(n * radius - Vector3(0, half, 0), n, {u, 0});
    b.Vertex(n * radius + Vector3(0, half, 0), n, {u, 1});
  }
  for (int j = 0; j < slices; ++j) {
    // Side vertices come in pairs, the bottom one even and the top one odd, so the next column is
    // two further on.
    const uint32_t a = j * 2, top = a + 1, next = a + 2, nextTop = a + 3;
    b.Triangle(a, top, nextTop);
    b.Triangle(a, nextTop, next);
  }
  for (float side : {1.0f, -1.0f}) {
    const Vector3 n(0, side, 0);
    // The caps get their own rim vertices, because their normals point along the axis and not
    // outwards as on the side.
    const uint32_t centre = b.Vertex(n * half, n, {0.5f, 0.5f});
    for (int j = 0; j <= slices; ++j) {
      const float phi = 2.0f * Mathf::PI * j / slices;
      const Vector3 rim(std::sin(phi) * radius, side * half, std::cos(phi) * radius);
      b.Vertex(rim, n, {0.5f + rim.x, 0.5f + rim.z});
    }
    // Both caps use the same corner order, which faces up; Orient turns the lower one.
    for (int j = 0; j < slices; ++j) b.Triangle(centre, centre + 1 + j, centre + 2 + j);
  }
  return b.Finish();
}

std::shared_ptr<Mesh> Plane() {
  Builder b;
  constexpr int cells = 10;
  const Vector3 up(0, 1, 0);
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j) {
      const float u = static_cast<float>(j) / cells, v = static_cast<float>(i) / cells;
      // Cells are 1 m wide: 11 x 11 vertices run from -5 to 5, and the picture covers the plane
      // once.
      b.Vertex({(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, up, {u, v});
    }
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      const uint32_t a = i * (cells + 1) + j, c = a + cells + 1;
      b.Triangle(a, c, c + 1);
      b.Triangle(a, c + 1, a + 1);
    }
  return b.Finish();
}

std::shared_ptr<Mesh> Quad() {
  Builder b;
  b.Face({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.5f, 0.5f);
  return b.Finish();
}
} // namespace

// Each call builds a new mesh; Mesh::Builtin does the caching. Names are case-sensitive and must
// stay in step with Mesh::BuiltinNames.
std::shared_ptr<Mesh> Create(std::string_view name) {
  if (name == "Cube") return Cube();
  if (name == "Sphere") {
    Builder b;
    SphereGrid(b, 0.5f, 16, 32, 0.0f);
    return b.Finish();
  }
  if (name == "Capsule") {
    Builder b;
    SphereGrid(b, 0.5f, 16, 32, 0.5f);
    return b.Finish();
  }
  if (name == "Cylinder") return Cylinder();
  if (name == "Plane") return Plane();
  if (name == "Quad") return Quad();
  return nullptr;
}

} // namespace Engine::MeshPrimitives
