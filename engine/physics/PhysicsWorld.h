#pragma once
// The physics scene behind the Physics API and the physics components: owns the Bullet world,
// mirrors enabled colliders and bodies into it, steps it with the engine's drag rule, sweeps fast
// bodies, and turns contact manifolds into collision and trigger callbacks. Internal to
// engine/physics.
//
// The structure (which body each collider rides on, and how it is placed) is kept incrementally:
// a collider that joins, leaves, is reparented or whose body comes or goes is put on a pending
// list, and only the pending colliders are placed again; each collider keeps a link to its body.
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class IndexedPairCache;

// A built shape and the triangle data it may point into.
struct ShapeStorage {
  std::unique_ptr<btTriangleMesh> Mesh;
  std::unique_ptr<btCollisionShape> Shape;
  void Reset() {
    Shape.reset();
    Mesh.reset();
  }
};

enum class ColliderPlacement { None, Standalone, Child };

struct ColliderState {
  bool Registered = false;
  int ListIndex = -1;
  ShapeStorage Built;
  bool HasShapeKey = false;
  ShapeKey Key;
  Vector3 Scale{1.0f};
  bool Trigger = false;
  Vector3 Center{0.0f};
  ColliderPlacement Placement = ColliderPlacement::None;
  // Own collision object of a standalone collider (static, trigger or mesh).
  std::unique_ptr<btCollisionObject> Object;
  // Nearest registered body, also for standalone colliders that ride on one.
  Rigidbody* Attached = nullptr;
  // Index in the attached body's riders, and in the world's pending list.
  int RiderIndex = -1;
  int PendingIndex = -1;
  int ChildIndex = -1;
  btTransform ChildLocal = btTransform::getIdentity();
  uint64_t Version = ~0ull;
};

struct BodyState {
  bool Registered = false;
  int ListIndex = -1;
  std::unique_ptr<btCompoundShape> Compound;
  std::unique_ptr<btRigidBody> Body;
  std::vector<Collider*> Children;
  // Every collider whose nearest body this is (children and standalone ones alike).
  std::vector<Collider*> Riders;
  bool InWorld = false;
  bool Kinematic = false;
  bool FreezeRotation = false;
  float Mass = 1.0f;
  bool MassWarned = false;
  bool AabbDirty = false;
  uint64_t Version = ~0ull;
  float SweepThreshold = 0.0f;
  btTransform Before = btTransform::getIdentity();
  Vector3 StepVelocity{0.0f};
};

class PhysicsWorld {
public:
  // The world, created on first use.
  static PhysicsWorld& Get();
  // The world if one exists.
  static PhysicsWorld* Current();
  static void Drop();

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void AddCollider(Collider* collider);
  // `notify` delivers the trigger exits this causes (not from a destructor).
  void RemoveCollider(Collider* collider, bool notify = true);
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  // The collider is placed again at the next structural sync (its body may have changed).
  void MarkPending(Collider* collider);
  // The colliders riding on the body look for their body again.
  void BodyReparented(Rigidbody* body);

  void Sync();
  // Structural changes only: places the pending colliders (those that joined or changed owner).
  void SyncStructure();
  // Colliders waiting for the next structural sync.
  int PendingCount() const { return static_cast<int>(_pending.size()); }
  void Step(float dt);
  int BodyCount() const { return static_cast<int>(_bodies.size()); }
  // The Bullet world, for the physics facilities that keep bodies of their own (ragdolls).
  btDiscreteDynamicsWorld* BulletWorld() { return _world.get(); }

  // Queries (Physics API).
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
               bool triggers, RaycastHit* hit);
  int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
                 bool triggers, std::vector<RaycastHit>& results);
  int OverlapSphere(const Vector3& center, float radius, uint32_t mask, bool triggers,
                    std::vector<Collider*>& results);
  Bounds ColliderBounds(const Collider* collider);

  // Lookups shared by the world's parts.
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
  static bool LayersIgnored(const Collider* a, const Collider* b);
  static Rigidbody* BodyOfObject(const btCollisionObject* object);
  static bool IsBodyObject(const btCollisionObject* object);
  static ColliderState& StateOf(const Collider* c) { return *c->_state; }
  static BodyState& StateOf(const Rigidbody* b) { return *b->_state; }

private:
  struct ContactRecord {
    uint64_t IdA, IdB;
    Collider* A;
    Collider* B;
    bool Trigger;
    int Order;
    // Seen from A: point on B, normal from B towards A.
    Vector3 PointOnA, PointOnB, NormalOnB;
    float Separation;
  };
  struct Pair {
    uint64_t IdA, IdB;
    Collider* A;
    Collider* B;
    bool Trigger;
  };
  enum class EventKind { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };
  struct Event {
    EventKind Kind;
    Ref<Collider> A;
    Ref<Collider> B;
    int FirstContact;
    int ContactCount;
    Vector3 VelocityA, VelocityB;
  };

  // Structure.
  Rigidbody* FindBody(const Collider* collider) const;
  void Attach(Collider* collider, Rigidbody* body);
  void Unpend(Collider* collider);
  void PendSubtree(const Transform* transform, const Rigidbody* body);
  void BuildShape(Collider* collider);
  void Place(Collider* collider);
  void Unplace(Collider* collider);
  void EnsureBulletBody(Rigidbody* body);
  void RefreshBody(Rigidbody* body);
  void ApplyBodyKind(Rigidbody* body);
  void UpdateColliderPose(Collider* collider);
  btTransform ChildLocalPose(const Collider* collider, const Rigidbody* body) const;
  float EffectiveMass(Rigidbody* body);

  // Step parts.
  void IntegrateVelocities(float dt);
  void SweepFastBodies();
  void WriteBack();
  void GatherContacts();
  void Dispatch();
  void DeliverTriggerExits(Collider* removed, bool notify);
  void TrimContactBuffers();
  void SyncForQuery();

  template <class F> void ForEachReceiver(Collider* collider, F&& deliver);

  std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<IndexedPairCache> _pairCache;
  std::unique_ptr<btBroadphaseInterface> _broadphase;
  std::unique_ptr<btOverlapFilterCallback> _filter;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;

  std::vector<Collider*> _colliders;
  std::vector<Rigidbody*> _bodies;
  std::vector<Collider*> _pending;
  bool _stepping = false;

  std::vector<ContactRecord> _records;
  std::vector<Pair> _pairs;
  std::vector<Pair> _newPairs;
  std::vector<Event> _events;
  std::vector<ContactRecord> _eventContacts;
  // Steps since the contact lists last needed more than an eighth of their room.
  int _roomyContactSteps = 0;
  Collision _collisionScratch;
  std::vector<std::vector<Ref<Component>>> _receiverScratch;
  int _receiverDepth = 0;
};

} // namespace Engine
