/*
 * Builds flat-shaded triangle meshes for boxes, cylinders, balls, rings and terrain. Each shape
 * works out its corners and hands them to Quad or Triangle with a rough outward direction;
 * Triangle then settles the winding, the normal and the texture coordinates. Append and Transform
 * join and place finished meshes. Texture coordinates come from the positions a shape is built at,
 * so a later Transform carries the picture along with the surface.
 */
#include "tools/artgen/Shapes.h"

#include <cmath>

namespace ArtGen {

namespace {
constexpr float Pi = 3.14159265358979f;

// Texture coordinates from the face's two widest axes, so pictures tile at a steady size.
glm::vec2 Project(glm::vec3 p, glm::vec3 n, float scale) {
  const glm::vec3 a = glm::abs(n);
  // The axis the normal follows most is dropped; ties go to y, then x. A scale of 0.5 spreads one
  // picture over 2 units.
  if (a.y >= a.x && a.y >= a.z) return glm::vec2(p.x, p.z) * scale;
  if (a.x >= a.z) return glm::vec2(p.z, p.y) * scale;
  return glm::vec2(p.x, p.y) * scale;
}
} // namespace

// Takes degrees. A pitch of 90 turns +y into +z, and a roll of -90 turns +y into +x.
glm::quat Euler(glm::vec3 d) {
  const glm::vec3 r = glm::radians(d);
  // Heading about Y, then pitch about X, then roll about Z, applied roll first.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

void MeshData::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, float uvScale) {
  glm::vec3 n = glm::cross(b - a, c - a);
  // Corners that coincide or lie in a line give no normal, so the triangle is dropped. Quad relies
  // on this when two of its corners fall together, as with a cylinder whose lower radius is 0.
  if (glm::length(n) < 1e-9f) return;
  // outward only has to point to the right side of the face, since the normal itself comes from
  // the corners.
  if (glm::dot(n, outward) < 0.0f) {
    std::swap(b, c);
    n = -n;
  }
  n = glm::normalize(n);
  const uint32_t base = static_cast<uint32_t>(Positions.size());
  for (const glm::vec3& p : {a, b, c}) {
    Positions.push_back(p);
    Normals.push_back(n);
    Uvs.push_back(Project(p, n, uvScale));
  }
  Indices.insert(Indices.end(), {base, base + 1, base + 2});
}

void MeshData::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward, float uvScale) {
  // The corners must go round the edge in order, because the split runs from a to c. A bent quad
  // gets two different normals.
  Triangle(a, b, c, outward, uvScale);
  Triangle(a, c, d, outward, uvScale);
}

void MeshData::Append(const MeshData& o) {
  // Taken before the insert: when 12 vertices are already there, the other mesh's index 0 becomes
  // 12.
  const uint32_t base = static_cast<uint32_t>(Positions.size());
  Positions.insert(Positions.end(), o.Positions.begin(), o.Positions.end());
  Normals.insert(Normals.end(), o.Normals.begin(), o.Normals.end());
  Uvs.insert(Uvs.end(), o.Uvs.begin(), o.Uvs.end());
  for (uint32_t i : o.Indices) Indices.push_back(base + i);
}

MeshData& MeshData::Transform(glm::vec3 offset, glm::vec3 eulerDegrees, glm::vec3 scale) {
  const glm::quat q = Euler(eulerDegrees);
  for (glm::vec3& p : Positions) p = q * (p * scale) + offset;
  // Dividing by the scale keeps normals at right angles to a stretched surface; no axis of the
  // scale may be 0.
  for (glm::vec3& n : Normals) n = glm::normalize(q * (n / scale));
  return *this;
}

MeshData Box(glm::vec3 c, glm::vec3 size, glm::vec2 top, float uvScale) {
  MeshData m;
  const glm::vec3 h = size * 0.5f;
  auto corner = [&](float sx, float sy, float sz) {
    // Only the upper corners are narrowed, and the second value of top works along z, not y.
    const glm::vec2 t = sy > 0 ? top : glm::vec2(1.0f);
    return c + glm::vec3(sx * h.x * t.x, sy * h.y, sz * h.z * t.y);
  };
  const glm::vec3 p[8] = {corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1),
                          corner(-1, 1, -1),  corner(1, 1, -1),  corner(1, 1, 1),  corner(-1, 1, 1)};
  m.Quad(p[0], p[1], p[2], p[3], {0, -1, 0}, uvScale);
  m.Quad(p[4], p[5], p[6], p[7], {0, 1, 0}, uvScale);
  m.Quad(p[0], p[1], p[5], p[4], {0, 0, -1}, uvScale);
  m.Quad(p[3], p[2], p[6], p[7], {0, 0, 1}, uvScale);
  m.Quad(p[0], p[3], p[7], p[4], {-1, 0, 0}, uvScale);
  m.Quad(p[1], p[2], p[6], p[5], {1, 0, 0}, uvScale);
  return m;
}

MeshData Cylinder(glm::vec3 base, float r0, float r1, float height, int sides, float uvScale) {
  MeshData m;
  const glm::vec3 top = base + glm::vec3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * Pi * i / sides, a1 = 2 * Pi * (i + 1) / sides;
    const glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
    // The direction of the side's middle. It needs at least three sides: with two, d0 and d1
    // cancel out and leave nothing to normalize.
    const glm::vec3 out = glm::normalize(d0 + d1);
    const glm::vec3 b0 = base + d0 * r0, b1 = base + d1 * r0, t0 = top + d0 * r1, t1 = top + d1 * r1;
    if (r1 > 1e-5f)
      m.Quad(b0, b1, t1, t0, out + glm::vec3(0, (r0 - r1) / height, 0), uvScale);
    else
      m.Triangle(b0, b1, top, out + glm::vec3(0, r0 / height, 0), uvScale);
    if (r0 > 1e-5f) m.Triangle(base, b0, b1, {0, -1, 0}, uvScale);
    if (r1 > 1e-5f) m.Triangle(top, t0, t1, {0, 1, 0}, uvScale);
  }
  return m;
}

MeshData Ball(glm::vec3 c, glm::vec3 radii, int rings, int segments) {
  MeshData m;
  auto at = [&](int ring, int seg) {
    const float v = Pi * ring / rings, u = 2 * Pi * seg / segments;
    return glm::vec3(std::sin(v) * std::sin(u), std::cos(v), std::sin(v) * std::cos(u));
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const glm::vec3 a = at(r, s), b = at(r, s + 1), d = at(r + 1, s), e = at(r + 1, s + 1);
      const glm::vec3 out = glm::normalize(a + b + d + e);
      auto P = [&](glm::vec3 p) { return c + p * radii; };
      // Two corners coincide at each pole, so the first and last rings use one triangle per
      // segment instead of a quad.
      if (r == 0)
        m.Triangle(P(a), P(d), P(e), out);
      else if (r == rings - 1)
        m.Triangle(P(a), P(b), P(d), out);
      else
        m.Quad(P(a), P(b), P(e), P(d), out);
    }
  return m;
}

MeshData Ring(glm::vec3 c, float inner, float outer, int segments) {
  MeshData m;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * Pi * i / segments, a1 = 2 * Pi * (i + 1) / segments;
    const glm::vec3 d0(std::cos(a0), std::sin(a0), 0), d1(std::cos(a1), std::sin(a1), 0);
    if (inner > 1e-5f)
      m.Quad(c + d0 * inner, c + d1 * inner, c + d1 * outer, c + d0 * outer, {0, 0, -1});
    else
      m.Triangle(c, c + d0 * outer, c + d1 * outer, {0, 0, -1});
  }
  return m;
}

MeshData Terrain(float size, int cells, float (*height)(float, float), float uvScale) {
  MeshData m;
  const float step = size / cells, half = size * 0.5f;
  auto P = [&](int i, int j) {
    const float x = -half + i * step, z = -half + j * step;
    return glm::vec3(x, height(x, z), z);
  };
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      // Neighbouring cells work out their shared corners again from the same expression, so the
      // surface stays closed as long as height returns the same value for the same point.
      const glm::vec3 a = P(i, j), b = P(i + 1, j), c = P(i + 1, j + 1), d = P(i, j + 1);
      // Alternate the diagonal so the facets do not all lean one way.
      if ((i + j) % 2 == 0) {
        m.Triangle(a, b, c, {0, 1, 0}, uvScale);
        m.Triangle(a, c, d, {0, 1, 0}, uvScale);
      } else {
        m.Triangle(a, b, d, {0, 1, 0}, uvScale);
        m.Triangle(b, c, d, {0, 1, 0}, uvScale);
      }
    }
  return m;
}

} // namespace ArtGen
