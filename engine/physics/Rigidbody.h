#pragma once
// A physics body: puts its object (and the colliders on it and below it) under simulation.
// Dynamic bodies fall, collide and write their pose back to the transform after every step;
// kinematic bodies follow their transform and push dynamic ones. Designer values are read at
// every step, so they may be changed at any time (switching to kinematic and back included).
//
// Each step, before gravity and forces: Velocity <- Velocity * max(0, 1 - Drag * dt).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <memory>

namespace Engine {

struct BodyState;
class PhysicsWorld;

enum class ForceMode {
  Force,         // mass-scaled, applied over the next step
  Acceleration,  // ignores mass, applied over the next step
  Impulse,       // mass-scaled change of velocity, at once
  VelocityChange // change of velocity, at once
};

class Rigidbody : public Component {
public:
  Rigidbody();
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float Mass = 1.0f;
  float Drag = 0.0f;
  float AngularDrag = 0.05f;
  bool UseGravity = true;
  bool IsKinematic = false;
  // Keeps the body upright: no rotation from contacts or torques.
  bool FreezeRotation = false;
  // Sweeps the body's shapes along its motion when it moves further in a step than its own
  // thickness, so that fast small bodies (arrows) cannot pass through thin walls.
  bool ContinuousCollision = true;
  // World space, metres per second.
  Vector3 Velocity{0.0f};
  // World space, radians per second.
  Vector3 AngularVelocity{0.0f};

  // Force and Acceleration act during the next step; Impulse and VelocityChange change Velocity
  // now. Ignored by kinematic bodies.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // Impulse and Force use the body's inertia and act at the next step.
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;
  Rigidbody* AsRigidbody() override { return this; }

private:
  friend class PhysicsWorld;
  Vector3 _force{0.0f};
  Vector3 _acceleration{0.0f};
  Vector3 _torque{0.0f};
  Vector3 _angularAcceleration{0.0f};
  Vector3 _angularImpulse{0.0f};
  std::unique_ptr<BodyState> _state;
};

} // namespace Engine
