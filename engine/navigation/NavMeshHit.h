#pragma once
// The answer of a nearest-point query on the navigation mesh.
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace Engine {

struct NavMeshHit {
  bool Hit = false;
  // The nearest point on the mesh; infinite when nothing was found.
  Vector3 Position{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  Vector3 Normal{0.0f, 1.0f, 0.0f};
  float Distance = Mathf::Infinity;
};

} // namespace Engine
