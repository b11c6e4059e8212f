/*
 * Builds object matrices and tests spheres against a view volume. FromViewProjection turns a
 * matrix into six inward planes of unit normal, and IntersectsSphere depends on that unit length.
 */
#include "engine/render/RenderMath.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine::RenderMath {

glm::mat4 Trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  glm::mat4 m = glm::mat4_cast(glm::normalize(rotation));
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
  // Rows of the matrix combine into the clip planes (Gribb and Hartmann).
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Frustum f{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
  // Dividing by the normal's length makes p.w a distance in world units, comparable with a radius.
  for (glm::vec4& p : f.Planes) p /= glm::length(glm::vec3(p));
  return f;
}

bool Frustum::IntersectsSphere(const Vector3& centre, float radius) const {
  // Rejects only a sphere wholly behind one plane; near a corner, one just outside may still pass.
  for (const glm::vec4& p : Planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

} // namespace Engine::RenderMath
