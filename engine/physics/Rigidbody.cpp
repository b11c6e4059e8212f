/*
 * Gathers the pushes a body receives between physics steps and ties its place in the scene to the
 * component's life. Changes that need no inertia go straight into the public velocities, while the
 * others add up in private fields open to PhysicsWorld as a friend. Enabling adds the body to the
 * scene and disabling removes it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace Engine {

Rigidbody::Rigidbody() : _state(std::make_unique<BodyState>()) {}

// Pending forces are not copied and the state is a fresh one, so the copy does not share the
// original's registration.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), Mass(other.Mass), Drag(other.Drag), AngularDrag(other.AngularDrag),
      UseGravity(other.UseGravity), IsKinematic(other.IsKinematic), FreezeRotation(other.FreezeRotation),
      ContinuousCollision(other.ContinuousCollision), Velocity(other.Velocity),
      AngularVelocity(other.AngularVelocity), _state(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
  if (_state->Registered)
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveBody(this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (IsKinematic) return;
  switch (mode) {
  case ForceMode::Force:
    _force += force;
    break;
  case ForceMode::Acceleration:
    _acceleration += force;
    break;
  case ForceMode::Impulse:
    // An impulse of 6 on a mass of 2 adds 3 m/s; a zero, negative or non-finite mass counts as 1.
    Velocity += force / (Mass > 0.0f && std::isfinite(Mass) ? Mass : 1.0f);
    break;
  case ForceMode::VelocityChange:
    Velocity += force;
    break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (IsKinematic) return;
  switch (mode) {
  case ForceMode::Force:
    _torque += torque;
    break;
  case ForceMode::Acceleration:
    _angularAcceleration += torque;
    break;
  case ForceMode::Impulse:
    _angularImpulse += torque;
    break;
  case ForceMode::VelocityChange:
    AngularVelocity += torque;
    break;
  }
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveBody(this);
}

void Rigidbody::OnTransformParentChanged() {
  if (_state->Registered)
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->BodyReparented(this);
}

} // namespace Engine
