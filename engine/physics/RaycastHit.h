#pragma once
// The result of a ray cast against the physics scene.
#include "engine/math/Vector.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 Point{0.0f};
  // Surface normal at the point, facing the ray's origin side.
  Vector3 Normal{0.0f};
  // From the ray's origin to the point, in metres.
  float Distance = 0.0f;
  Engine::Collider* Collider = nullptr;
  // The body the collider moves with; none for a static collider.
  Engine::Rigidbody* Rigidbody = nullptr;

  Transform* GetTransform() const;
};

} // namespace Engine
