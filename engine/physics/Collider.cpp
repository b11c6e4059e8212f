#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collider::Collider() : _state(std::make_unique<ColliderState>()) {}

Collider::Collider(const Collider& other)
    : Behaviour(other), IsTrigger(other.IsTrigger), Friction(other.Friction), Bounciness(other.Bounciness),
      Material(other.Material), _state(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
  if (_state->Registered)
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveCollider(this, false);
}

Rigidbody* Collider::AttachedRigidbody() const {
  if (_state->Registered) {
    // A pending structure change could leave Attached out of date, so the scene catches up before
    // it is read.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncStructure();
    return _state->Attached;
  }
  return GetGameObject() ? GetGameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::GetBounds() const {
  if (_state->Registered)
    if (PhysicsWorld* world = PhysicsWorld::Current()) return world->ColliderBounds(this);
  return {GetTransform() ? GetTransform()->Position() : Vec3::Zero(), Vec3::Zero()};
}

void Collider::OnEnable() {
  // What strikes a collider may come to hang under its object (arrows stuck in a soldier's
  // bones): room for a few beside the children it already has (a bone's own child bones), so
  // that the first ones do not grow the list in play.
  if (Transform* t = GetTransform(); t && t->Children().capacity() < t->ChildCount() + 4)
    t->ReserveChildren(t->ChildCount() + 8);
  PhysicsWorld::Get().AddCollider(this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveCollider(this);
}

void Collider::OnTransformParentChanged() {
  if (_state->Registered)
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->MarkPending(this);
}

GameObject* Collision::OtherObject() const { return Other ? Other->GetGameObject() : nullptr; }

} // namespace Engine
