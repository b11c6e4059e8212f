// Registers the physics components that scene and template files may name.
#include "engine/assets/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// The quoted names stand apart from the C++ identifiers, so renaming an enumerator leaves data
// that uses the text working, while changing a string does not.
QUIVER_ENUM(Engine::ForceMode, "Engine.ForceMode", {"Force", Engine::ForceMode::Force},
            {"Acceleration", Engine::ForceMode::Acceleration}, {"Impulse", Engine::ForceMode::Impulse},
            {"VelocityChange", Engine::ForceMode::VelocityChange});
QUIVER_ENUM(Engine::CapsuleAxis, "Engine.CapsuleAxis", {"X", Engine::CapsuleAxis::X},
            {"Y", Engine::CapsuleAxis::Y}, {"Z", Engine::CapsuleAxis::Z});

QUIVER_ENUM(Engine::SurfaceMaterial, "Engine.SurfaceMaterial", {"Earth", Engine::SurfaceMaterial::Earth},
            {"Wood", Engine::SurfaceMaterial::Wood}, {"Stone", Engine::SurfaceMaterial::Stone},
            {"Metal", Engine::SurfaceMaterial::Metal}, {"Flesh", Engine::SurfaceMaterial::Flesh},
            {"Cloth", Engine::SurfaceMaterial::Cloth});

// Fields are bound through member pointers, so values go straight into the members with no setter
// to react. PhysicsWorld::Sync copes with that by comparing IsKinematic, FreezeRotation and Mass
// with its cached copies.
QUIVER_TYPE(Engine::Rigidbody, "Engine.Rigidbody") {
  type.Base<Engine::Component>();
  type.Field("Mass", &Engine::Rigidbody::Mass);
  type.Field("Drag", &Engine::Rigidbody::Drag);
  type.Field("AngularDrag", &Engine::Rigidbody::AngularDrag);
  type.Field("UseGravity", &Engine::Rigidbody::UseGravity);
  type.Field("IsKinematic", &Engine::Rigidbody::IsKinematic);
  type.Field("FreezeRotation", &Engine::Rigidbody::FreezeRotation);
  type.Field("ContinuousCollision", &Engine::Rigidbody::ContinuousCollision);
  type.Field("Velocity", &Engine::Rigidbody::Velocity);
  type.Field("AngularVelocity", &Engine::Rigidbody::AngularVelocity);
}

// The base is Behaviour here, while Rigidbody sits directly on Component. A change of IsTrigger
// after the shape is built makes Sync take the collider out, then build and place it anew.
QUIVER_TYPE(Engine::Collider, "Engine.Collider") {
  type.Base<Engine::Behaviour>();
  type.Field("IsTrigger", &Engine::Collider::IsTrigger);
  type.Field("Friction", &Engine::Collider::Friction);
  type.Field("Bounciness", &Engine::Collider::Bounciness);
  type.Field("Material", &Engine::Collider::Material);
}

QUIVER_TYPE(Engine::BoxCollider, "Engine.BoxCollider") {
  type.Base<Engine::Collider>();
  type.Field("Center", &Engine::BoxCollider::Center);
  type.Field("Size", &Engine::BoxCollider::Size);
}

QUIVER_TYPE(Engine::SphereCollider, "Engine.SphereCollider") {
  type.Base<Engine::Collider>();
  type.Field("Center", &Engine::SphereCollider::Center);
  type.Field("Radius", &Engine::SphereCollider::Radius);
}

QUIVER_TYPE(Engine::CapsuleCollider, "Engine.CapsuleCollider") {
  type.Base<Engine::Collider>();
  type.Field("Center", &Engine::CapsuleCollider::Center);
  type.Field("Radius", &Engine::CapsuleCollider::Radius);
  type.Field("Height", &Engine::CapsuleCollider::Height);
  // Takes its values from the CapsuleAxis enum registered above.
  type.Field("Direction", &Engine::CapsuleCollider::Direction);
}

QUIVER_TYPE(Engine::MeshCollider, "Engine.MeshCollider") {
  type.Base<Engine::Collider>();
  // These are properties rather than fields so that the data goes through the setters. Each list
  // is taken by value and moved on, which spares a second copy of a large mesh. The two arrive in
  // separate calls, so a MeshCollider can briefly hold vertices without matching indices, or the
  // reverse.
  type.Property<std::vector<Engine::Vector3>>(
      "Vertices",
      [](Engine::MeshCollider& m, std::vector<Engine::Vector3> v) { m.SetVertices(std::move(v)); });
  type.Property<std::vector<int>>(
      "Indices", [](Engine::MeshCollider& m, std::vector<int> i) { m.SetIndices(std::move(i)); });
}
