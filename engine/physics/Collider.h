#pragma once
// Base of the collision shapes an object can carry. A collider on an object (or below one) with a
// Rigidbody moves with that body; without one it is a static part of the level. Triggers report
// overlaps instead of colliding. Colliders take part while they are enabled and their object is
// active.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/SurfaceMaterial.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderState;
struct ShapeStorage;

// The values a shape is built from; a change in them rebuilds the shape.
struct ShapeKey {
  std::array<float, 4> Values{};
  uint64_t Revision = 0;
  bool operator==(const ShapeKey&) const = default;
};

class Collider : public Behaviour {
public:
  Collider();
  // Copies the designer values; the copy joins the physics scene on its own when enabled.
  Collider(const Collider& other);
  ~Collider() override;

  bool IsTrigger = false;
  // Friction and bounciness (0..1) of the surface; a contact uses the mean of both colliders.
  float Friction = 0.6f;
  float Bounciness = 0.0f;
  // What the surface is made of (impact effects, glancing arrows).
  SurfaceMaterial Material = SurfaceMaterial::Earth;

  // The nearest active body on this object or its ancestors; none for a static collider.
  Rigidbody* AttachedRigidbody() const;
  // World-space box around the shape as the physics scene last saw it; an empty box at the
  // object's position while the collider is not in the scene.
  Bounds GetBounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;
  Collider* AsCollider() override { return this; }

protected:
  friend class PhysicsWorld;
  // Centre of the shape in the object's local space (before scale).
  virtual Vector3 ShapeCenter() const { return Vec3::Zero(); }
  virtual ShapeKey CurrentShapeKey() const = 0;
  // Builds the shape at the given (positive) world scale; leaves `out` empty when the values
  // describe no usable shape.
  virtual void BuildShape(const Vector3& scale, ShapeStorage& out) const = 0;
  // Triangle meshes never join a body's compound shape.
  virtual bool IsStaticMesh() const { return false; }

private:
  std::unique_ptr<ColliderState> _state;
};

} // namespace Engine
