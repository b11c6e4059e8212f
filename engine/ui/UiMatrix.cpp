#include "engine/ui/UiMatrix.h"

#include "engine/core/Transform.h"

namespace Engine {

UiMatrix UiMatrix::FromLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  // Columns of the rotation for the local x and y axes; their z parts fall away on the screen.
  const Vector3 x = rotation * Vector3(scale.x, 0, 0);
  const Vector3 y = rotation * Vector3(0, scale.y, 0);
  return {x.x, x.y, y.x, y.y, position.x, position.y};
}

UiMatrix UiMatrix::WorldOf(const Transform* t) {
  UiMatrix m;
  for (; t; t = t->Parent()) m = FromLocalPose(t->LocalPosition(), t->LocalRotation(), t->LocalScale()) * m;
  return m;
}

bool UiMatrix::Inverse(UiMatrix& out) const {
  const float det = Determinant();
  if (std::fabs(det) < 1e-12f) {
    out = UiMatrix();
    return false;
  }
  const float inv = 1.0f / det;
  out.A = D * inv;
  out.B = -B * inv;
  out.C = -C * inv;
  out.D = A * inv;
  out.Tx = -(out.A * Tx + out.C * Ty);
  out.Ty = -(out.B * Tx + out.D * Ty);
  return true;
}

} // namespace Engine
