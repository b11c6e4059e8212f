#pragma once
// What a contact reports to the components of both objects that touch: which collider of theirs
// was struck, the other collider and its body, the contact points and the impact velocity.
#include "engine/math/Vector.h"

#include <vector>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  // On the surface of the other collider.
  Vector3 Point{0.0f};
  // Unit length, pointing from the other collider towards the receiving one.
  Vector3 Normal{0.0f};
  // Distance between the two surfaces at the point; negative while they overlap.
  float Separation = 0.0f;
};

struct Collision {
  // The receiving object's collider that touched (a child collider when the receiver is the
  // object that carries the body).
  Collider* ThisCollider = nullptr;
  Collider* Other = nullptr;
  Rigidbody* OtherRigidbody = nullptr;
  std::vector<ContactPoint> Contacts;
  // The receiver's velocity minus the other's, as they entered the step that found the contact.
  Vector3 RelativeVelocity{0.0f};

  GameObject* OtherObject() const;
};

} // namespace Engine
