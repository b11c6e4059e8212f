/*
 * Encloses a shape's straight motion in one oriented box and tests that box against other shapes.
 * Around takes the orientation from the starting pose and only the displacement from the end pose.
 * MayTouch is a coarse filter: true may still turn out to be a miss.
 */
#include "engine/physics/SweptBox.h"

#include <cmath>

namespace Engine {

namespace {
// Separating-axis test of two oriented boxes (the 15 axes: 3 + 3 face normals, 9 edge crossings).
bool BoxesOverlap(const btVector3& ca, const btMatrix3x3& ba, const btVector3& ha, const btVector3& cb,
                  const btMatrix3x3& bb, const btVector3& hb) {
  // b's axes and centre seen in a's frame; a small term keeps near-parallel edges from
  // producing a false separating axis out of rounding.
  btScalar r[3][3], ar[3][3];
  // r[i][j] is the cosine between a's axis i and b's axis j, the axes being the columns of each
  // basis.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = ba.getColumn(i).dot(bb.getColumn(j));
      ar[i][j] = std::abs(r[i][j]) + btScalar(1e-6);
    }
  const btVector3 d = cb - ca;
  const btScalar t[3] = {d.dot(ba.getColumn(0)), d.dot(ba.getColumn(1)), d.dot(ba.getColumn(2))};
  // Along a's face normals, the boxes are apart when the centre distance exceeds both half-widths
  // together; exact touching counts as overlap.
  for (int i = 0; i < 3; ++i) {
    const btScalar rb = hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2];
    if (std::abs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra = ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + hb[j]) return false;
  }
  // Each axis here is a's edge i crossed with b's edge j. Parallel edges make it zero, and the
  // small term in ar then keeps the comparison from separating the boxes.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      const btScalar rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}
} // namespace

SweptBox SweptBox::Around(const btCollisionShape& shape, const btTransform& from, const btTransform& to,
                          btScalar slack) {
  btVector3 min, max;
  shape.getAabb(btTransform::getIdentity(), min, max);
  const btMatrix3x3& basis = from.getBasis();
  // The transpose of a rotation is its inverse, so this turns the world displacement into the
  // shape's own frame.
  const btVector3 motion = basis.transpose() * (to.getOrigin() - from.getOrigin());
  const btVector3 local = (min + max) * btScalar(0.5) + motion * btScalar(0.5);
  // A half-width of 0.1 moved 2 along local x gives centre 1 and half 1.1, spanning -0.1 to 2.1
  // before slack.
  const btVector3 half =
      (max - min) * btScalar(0.5) + motion.absolute() * btScalar(0.5) + btVector3(slack, slack, slack);
  return {from.getOrigin() + basis * local, basis, half};
}

bool SweptBox::MayTouch(const btCollisionShape& shape, const btTransform& pose) const {
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const auto& box = static_cast<const btBoxShape&>(shape);
    return BoxesOverlap(Center, Basis, Half, pose.getOrigin(), pose.getBasis(),
                        box.getHalfExtentsWithMargin());
  }
  // Other shapes are replaced by their world-aligned bounds, hence the identity basis.
  btVector3 min, max;
  shape.getAabb(pose, min, max);
  return BoxesOverlap(Center, Basis, Half, (min + max) * btScalar(0.5), btMatrix3x3::getIdentity(),
                      (max - min) * btScalar(0.5));
}

} // namespace Engine
