#pragma once
// Matrix helpers the renderer shares: object matrices and view-frustum tests.
#include "engine/math/Vector.h"

#include <glm/mat4x4.hpp>

#include <array>

namespace Engine::RenderMath {

glm::mat4 Trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

// The six planes (inward normals, xyz + distance) of a view-projection's frustum.
struct Frustum {
  std::array<glm::vec4, 6> Planes;
  static Frustum FromViewProjection(const glm::mat4& viewProjection);
  bool IntersectsSphere(const Vector3& centre, float radius) const;
};

} // namespace Engine::RenderMath
