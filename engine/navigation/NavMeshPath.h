#pragma once
// A path over the navigation mesh: its corners from start to end, and whether it reaches the
// requested end (Complete), stops at the reachable point nearest to it (Partial) or does not exist
// (Invalid).
#include "engine/math/Vector.h"

#include <vector>

namespace Engine {

enum class NavMeshPathStatus { Complete, Partial, Invalid };

class NavMeshPath {
public:
  NavMeshPathStatus Status = NavMeshPathStatus::Invalid;
  std::vector<Vector3> Corners;

  // Keeps the corner storage so that a path object reused for many queries stops allocating.
  void Clear() {
    Status = NavMeshPathStatus::Invalid;
    Corners.clear();
  }
  // Sum of the straight segments between the corners.
  float Length() const;
};

} // namespace Engine
