#pragma once
// A 2D affine map (rotation, scale, translation) from a widget's local space to screen pixels.
// Overlay widgets ignore depth, so the object's 3D pose is flattened onto the screen plane.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace Engine {

class Transform;

struct UiMatrix {
  // x' = A * x + C * y + Tx ; y' = B * x + D * y + Ty
  float A = 1, B = 0, C = 0, D = 1, Tx = 0, Ty = 0;

  static UiMatrix Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static UiMatrix Scaling(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // The local pose of a transform: translate * rotate * scale.
  static UiMatrix FromLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  // The full chain from the scene root down to `t`.
  static UiMatrix WorldOf(const Transform* t);

  Vector2 Apply(Vector2 p) const { return {A * p.x + C * p.y + Tx, B * p.x + D * p.y + Ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {A * v.x + C * v.y, B * v.x + D * v.y}; }
  float Determinant() const { return A * D - B * C; }
  // Screen pixels per local unit (the geometric mean of the two axis scales).
  float PixelScale() const { return std::sqrt(std::fabs(Determinant())); }
  // False (and the identity) when the map squashes everything to a line or a point.
  bool Inverse(UiMatrix& out) const;

  friend UiMatrix operator*(const UiMatrix& m, const UiMatrix& n) {
    return {m.A * n.A + m.C * n.B, m.B * n.A + m.D * n.B,          m.A * n.C + m.C * n.D,
            m.B * n.C + m.D * n.D, m.A * n.Tx + m.C * n.Ty + m.Tx, m.B * n.Tx + m.D * n.Ty + m.Ty};
  }
};

} // namespace Engine
