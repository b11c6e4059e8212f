#pragma once
// A box around a convex shape swept along a straight motion (its turn held), and a cheap test
// whether another shape can come near it: the sweeps of fast bodies ask it before the costly
// time-of-impact search, which can find nothing where this test says apart. Internal to
// engine/physics.
#include <btBulletCollisionCommon.h>

namespace Engine {

struct SweptBox {
  // The oriented box: centre, axes (columns of Basis) and half extents.
  btVector3 Center;
  btMatrix3x3 Basis;
  btVector3 Half;

  // Around `shape` moving from `from` to `to` (the same basis), widened by `slack` on every side.
  static SweptBox Around(const btCollisionShape& shape, const btTransform& from, const btTransform& to,
                         btScalar slack);
  // Whether `shape` at `pose` may touch the box: false only where they are certainly apart (a box
  // is tested as itself, any other shape by its bounding box).
  bool MayTouch(const btCollisionShape& shape, const btTransform& pose) const;
};

} // namespace Engine
