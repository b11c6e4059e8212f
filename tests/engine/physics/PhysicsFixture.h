/*
 * Builds small physics scenes and logs what the engine reports back to them. The shape builders go
 * through Spawn and return the new collider; Body and Record then add a Rigidbody or a recorder to
 * the object that owns a given component. Tests create objects first, step the simulation, and
 * then read the recorder's lists or the positions.
 */
#pragma once
// Builders for physics scenes in code, and a component that records the contact and trigger
// callbacks its object receives.
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <string>
#include <vector>

namespace Tests {

class ContactRecorder : public Engine::Behaviour {
public:
  // Stored by value, so a test can examine the collisions after the callback has returned.
  std::vector<Engine::Collision> Enters;
  std::vector<Engine::Collider*> TriggerEnters, TriggerStays, TriggerExits;
  // Optional reaction to a contact. It runs after the collision has been logged, so Enters already
  // holds the entry when it is called.
  std::function<void(const Engine::Collision&)> OnEnter;

  void OnCollisionEnter(const Engine::Collision& c) override {
    Enters.push_back(c);
    if (OnEnter) OnEnter(c);
  }
  void OnTriggerEnter(Engine::Collider* other) override { TriggerEnters.push_back(other); }
  void OnTriggerStay(Engine::Collider* other) override { TriggerStays.push_back(other); }
  void OnTriggerExit(Engine::Collider* other) override { TriggerExits.push_back(other); }
};

// The position is set after the parent and is a world position, even for a child: a foot at y =
// 1.5 under an object at y = 2 hangs half a metre below it.
inline Engine::GameObject* Spawn(const std::string& name, const Engine::Vector3& position,
                                 Engine::Transform* parent = nullptr) {
  Engine::GameObject* go = Engine::GameObject::Create(name);
  if (parent) go->GetTransform()->SetParent(parent, false);
  go->GetTransform()->SetPosition(position);
  return go;
}
inline Engine::BoxCollider* Box(const std::string& name, const Engine::Vector3& position,
                                const Engine::Vector3& size, Engine::Transform* parent = nullptr) {
  auto* box = Spawn(name, position, parent)->AddComponent<Engine::BoxCollider>();
  box->Size = size;
  return box;
}
inline Engine::SphereCollider* Sphere(const std::string& name, const Engine::Vector3& position, float radius,
                                      Engine::Transform* parent = nullptr) {
  auto* sphere = Spawn(name, position, parent)->AddComponent<Engine::SphereCollider>();
  sphere->Radius = radius;
  return sphere;
}
// Takes any component and puts the body on that component's object, so a collider can be passed
// directly. The mass is handed on unchecked, which lets a test pass zero.
inline Engine::Rigidbody* Body(Engine::Component* on, float mass = 1.0f) {
  auto* body = on->GetGameObject()->AddComponent<Engine::Rigidbody>();
  body->Mass = mass;
  return body;
}
inline ContactRecorder* Record(Engine::Component* on) {
  return on->GetGameObject()->AddComponent<ContactRecorder>();
}
inline Engine::Vector3 PositionOf(Engine::Component* c) { return c->GetTransform()->Position(); }

class PhysicsTest : public EngineTest {};

} // namespace Tests
