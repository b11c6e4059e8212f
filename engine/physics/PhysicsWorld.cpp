/*
 * Mirrors the engine's colliders and rigidbodies into a Bullet world and keeps the two in
 * agreement. Registration only queues colliders; SyncStructure then builds their shapes, finds the
 * body above each one and places it as a child of that body's compound or as a standalone static
 * object. Sync compares the values cached in the StateOf records with the live components and
 * transforms, and pushes the differences into Bullet. Filters in the broadphase, the dispatcher
 * and the compound callbacks decide which objects may meet. The lists use swap-and-pop removal, so
 * the indexes stored in the records must follow each move.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/IndexedPairCache.h"
#include "engine/physics/RagdollWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace BulletConvert;

namespace {
// The user index tells what an object's user pointer refers to. Only kBodyTag is tested: an object
// that is neither a ragdoll part nor tagged as a body is taken for a collider.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

// Holds null until Get fills it and again after Drop.
std::unique_ptr<PhysicsWorld>& Instance() {
  static std::unique_ptr<PhysicsWorld> world;
  return world;
}

struct ObjectInfo {
  Collider* Shape; // standalone collider; none for a body's compound
  Rigidbody* Body; // the body it is or rides on
  bool Trigger;
  bool Dynamic;
};

// Ragdoll parts have to be sorted out first, because whatever lacks the body tag gets its pointer
// cast to Collider. A body's compound reports no trigger, since triggers are never placed in a
// compound. A standalone collider is never Dynamic, even when the body it rides on is.
ObjectInfo InfoOf(const btCollisionObject* object) {
  if (RagdollWorld::IsPart(object)) return {nullptr, nullptr, false, true};
  if (object->getUserIndex() == kBodyTag) {
    auto* body = static_cast<Rigidbody*>(object->getUserPointer());
    return {nullptr, body, false, !PhysicsWorld::StateOf(body).Kinematic};
  }
  auto* collider = static_cast<Collider*>(object->getUserPointer());
  const ColliderState& s = PhysicsWorld::StateOf(collider);
  return {collider, s.Attached, s.Trigger, false};
}

// Contacts need a dynamic body on one side, trigger reports any body; nothing of one body meets
// itself; the layer matrix has the last word (per child shape for compounds, see below).
bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
  if (RagdollWorld::IsPart(a) || RagdollWorld::IsPart(b)) return RagdollWorld::PairAllowed(a, b, true);
  const ObjectInfo ia = InfoOf(a), ib = InfoOf(b);
  // Stops a trigger or static mesh riding on a body from meeting that body's own compound.
  if (ia.Body && ia.Body == ib.Body) return false;
  // A trigger on a kinematic body passes against a plain wall, since one side has a body. Two
  // kinematic bodies fail the other branch, because neither is dynamic.
  if (ia.Trigger || ib.Trigger) {
    if (!ia.Body && !ib.Body) return false;
  } else if (!ia.Dynamic && !ib.Dynamic) {
    return false;
  }
  // Shape is null for a compound, so such pairs pass here and ChildShapesAllowed checks the layers
  // child by child.
  return !(ia.Shape && ib.Shape && PhysicsWorld::LayersIgnored(ia.Shape, ib.Shape));
}

class FilteringDispatcher final : public btCollisionDispatcher {
public:
  using btCollisionDispatcher::btCollisionDispatcher;
  // The base version is not called, so Bullet's own tests there, such as refusing two inactive
  // objects, do not apply.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return PairAllowed(a, b);
  }
};

// Keeps pairs of level pieces that no body moves out of the pair cache altogether.
class BroadphaseFilter final : public btOverlapFilterCallback {
public:
  // Layers are not consulted for scene objects at this stage. PairAllowed reads them later, so a
  // layer change takes effect without the object having to rejoin the broadphase.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (RagdollWorld::IsPart(o0) || RagdollWorld::IsPart(o1)) return RagdollWorld::PairAllowed(o0, o1, false);
    const ObjectInfo a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectInfo b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a.Body && !b.Body) return false;
    if (a.Body && a.Body == b.Body) return false;
    // Kinematic bodies among themselves and against level pieces never collide (see PairAllowed),
    // so crowds of soldiers keep no pairs: a body that turns dynamic or a collider that turns
    // into a trigger rejoins the broadphase and finds its pairs afresh.
    return a.Trigger || b.Trigger || a.Dynamic || b.Dynamic;
  }
};

// Bodies that do not simulate (parked ragdoll parts, at rest with no pairs) are passed over by
// the step's per-body passes; what those passes would do to them is undone when they start again
// (pose, velocities and sleep timer are all set then).
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
  // The velocities must be zero as well: a disabled body that still carries some goes through the
  // normal passes.
  static bool Parked(const btRigidBody* body) {
    return body->getActivationState() == DISABLE_SIMULATION && body->getLinearVelocity().isZero() &&
           body->getAngularVelocity().isZero();
  }
  // The predicted pose goes into the interpolation transform and leaves the world transform alone.
  // Bodies made by EnsureBulletBody have zero damping, so applyDamping changes nothing for them.
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || Parked(body)) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }
  // A body that has been slow long enough goes from ACTIVE_TAG to WANTS_DEACTIVATION, and once its
  // state is ISLAND_SLEEPING its velocities are cleared. Bodies from EnsureBulletBody are
  // DISABLE_DEACTIVATION: they never want to sleep, and the last branch leaves their state as it
  // is.
  void updateActivationState(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body || Parked(body)) continue;
      body->updateDeactivation(timeStep);
      if (body->wantsSleeping()) {
        if (body->isStaticOrKinematicObject()) {
          body->setActivationState(ISLAND_SLEEPING);
        } else {
          if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
          if (body->getActivationState() == ISLAND_SLEEPING) {
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->setLinearVelocity(btVector3(0, 0, 0));
          }
        }
      } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
        body->setActivationState(ACTIVE_TAG);
      }
    }
  }
};

// BuildShape stores the collider in each shape's user pointer, which is how the layers are found
// here. If either pointer is null the pair is allowed.
bool ChildShapesAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  const auto* a = static_cast<const Collider*>(s0->getUserPointer());
  const auto* b = static_cast<const Collider*>(s1->getUserPointer());
  return !(a && b && PhysicsWorld::LayersIgnored(a, b));
}

// Replaces Bullet's product of the two values: 0.6 against 0.2 gives 0.4 rather than 0.12.
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
// With the mean, a surface of restitution 0 halves the other's bounce instead of cancelling it.
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Mirrored and flat scales still give a shape with positive extents: (-2, 0, 1) becomes (2,
// 0.0001, 1).
Vector3 PositiveScale(const Vector3& s) { return glm::max(glm::abs(s), Vector3(1e-4f)); }

// Scale is left out because BuildShape works it into the shape itself.
btTransform PoseOf(const Transform* t) { return ToBt(t->Position(), t->Rotation()); }

// Child poses are recomputed from world poses whenever the body moves; rounding alone should not
// count as a change.
bool SamePose(const btTransform& a, const btTransform& b) {
  // The distance is squared, so origins may differ by just under 1e-6. The inner abs is there
  // because a quaternion and its negative describe the same rotation.
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}
} // namespace

PhysicsWorld& PhysicsWorld::Get() {
  auto& world = Instance();
  if (!world) world = std::make_unique<PhysicsWorld>();
  return *world;
}

// Unlike Get, this never creates a world, so callers must expect null.
PhysicsWorld* PhysicsWorld::Current() { return Instance().get(); }

// reset clears the pointer before it runs the destructor, so Current already returns null during
// teardown, and a call to Get at that point would start a new world.
void PhysicsWorld::Drop() { Instance().reset(); }

PhysicsWorld::PhysicsWorld() {
  // Each piece keeps raw pointers to those made before it, which fixes this order and puts the
  // world last.
  _configuration = std::make_unique<btDefaultCollisionConfiguration>();
  _dispatcher = std::make_unique<FilteringDispatcher>(_configuration.get());
  _pairCache = std::make_unique<IndexedPairCache>();
  _broadphase = std::make_unique<btDbvtBroadphase>(_pairCache.get());
  _filter = std::make_unique<BroadphaseFilter>();
  _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _world = std::make_unique<SteppedWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                          _configuration.get());
  // Gravity and drag are integrated by hand (see IntegrateVelocities).
  _world->setGravity(btVector3(0, 0, 0));
  // Level pieces are parked; their boxes are refreshed when they move.
  _world->setForceUpdateAllAabbs(false);
  // These hooks are globals of the Bullet library, so they act on every Bullet world in the
  // process, not just this one.
  gCompoundChildShapePairCallback = ChildShapesAllowed;
  gCompoundCompoundChildShapePairCallback = ChildShapesAllowed;
  gCalculateCombinedFrictionCallback = MeanFriction;
  gCalculateCombinedRestitutionCallback = MeanRestitution;
  // ForEachReceiver uses one list per level of nested delivery; eight levels fit before the outer
  // vector has to grow.
  _receiverScratch.reserve(8);
  _pending.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  // Ragdolls are told first, while the Bullet world still exists.
  RagdollWorld::WorldDestroyed(_world.get());
  // Colliders go before bodies, because unplacing a child calls RefreshBody, which needs the
  // body's Bullet object and the shapes of the remaining children. The records are reset to their
  // defaults so that nothing in them points into the dead world.
  for (Collider* c : _colliders) {
    Unplace(c);
    ColliderState& s = StateOf(c);
    s = ColliderState();
  }
  for (Rigidbody* b : _bodies) {
    BodyState& s = StateOf(b);
    if (s.InWorld) _world->removeRigidBody(s.Body.get());
    s = BodyState();
  }
  // Destroyed ahead of the solver, broadphase and dispatcher that it points to.
  _world.reset();
  gCompoundChildShapePairCallback = nullptr;
  gCompoundCompoundChildShapePairCallback = nullptr;
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* collider) {
  // Only the lists change here; the shape is built and placed at the next SyncStructure. A second
  // call for the same collider does nothing.
  ColliderState& s = StateOf(collider);
  if (s.Registered) return;
  s.Registered = true;
  s.ListIndex = static_cast<int>(_colliders.size());
  _colliders.push_back(collider);
  MarkPending(collider);
}

void PhysicsWorld::RemoveCollider(Collider* collider, bool notify) {
  ColliderState& s = StateOf(collider);
  if (!s.Registered) return;
  // Unplace comes first: it finds the compound through Attached and must take the shape out of
  // Bullet before Built.Reset lets go of it.
  Unplace(collider);
  Unpend(collider);
  Attach(collider, nullptr);
  s.Built.Reset();
  s.HasShapeKey = false;
  s.Version = ~0ull;
  Collider* last = _colliders.back();
  // The last collider moves into the freed slot, which also changes its place in the order
  // SyncStructure sorts by. When the removed collider is itself the last, this writes it onto
  // itself, and ListIndex is cleared only afterwards.
  _colliders[s.ListIndex] = last;
  StateOf(last).ListIndex = s.ListIndex;
  _colliders.pop_back();
  s.Registered = false;
  s.ListIndex = -1;
  // Comes last so that callbacks run with the collider already out of the world. With Registered
  // false, ForEachReceiver delivers to its own object's components and no longer to those of a
  // body.
  DeliverTriggerExits(collider, notify);
}

// No Bullet body is made here. Place makes one when the first solid child arrives, so a body
// without such colliders stays out of the Bullet world.
void PhysicsWorld::AddBody(Rigidbody* body) {
  BodyState& s = StateOf(body);
  if (s.Registered) return;
  s.Registered = true;
  s.ListIndex = static_cast<int>(_bodies.size());
  _bodies.push_back(body);
  // The colliders on and below the body that are already in the scene now ride on it.
  PendSubtree(body->GetTransform(), body);
  RunStats::Set("bodies", static_cast<int64_t>(_bodies.size()));
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
  BodyState& s = StateOf(body);
  if (!s.Registered) return;
  // Its riders look for a body further up (or stand alone) at the next sync.
  while (!s.Riders.empty()) {
    // Attach(c, nullptr) below takes the rider off this list, which is what ends the loop.
    Collider* c = s.Riders.back();
    ColliderState& cs = StateOf(c);
    // The whole compound is about to go, so children just have their placement cleared; Unplace
    // would refresh mass and inertia once per child. Triggers and static meshes have objects of
    // their own in the world and do need Unplace. Built shapes are kept and used again at the next
    // placement.
    if (cs.Placement == ColliderPlacement::Child) {
      cs.Placement = ColliderPlacement::None;
      cs.ChildIndex = -1;
    } else {
      Unplace(c);
    }
    Attach(c, nullptr);
    MarkPending(c);
  }
  // Bullet must let go of the body before it is freed, and the body before the compound it points
  // to.
  if (s.InWorld) _world->removeRigidBody(s.Body.get());
  s.Body.reset();
  s.Compound.reset();
  s.Children.clear();
  s.InWorld = false;
  Rigidbody* last = _bodies.back();
  _bodies[s.ListIndex] = last;
  StateOf(last).ListIndex = s.ListIndex;
  _bodies.pop_back();
  s.Registered = false;
  s.ListIndex = -1;
  RunStats::Set("bodies", static_cast<int64_t>(_bodies.size()));
}

void PhysicsWorld::MarkPending(Collider* collider) {
  ColliderState& s = StateOf(collider);
  // A PendingIndex of -1 means not queued, so repeated calls add a collider only once.
  if (!s.Registered || s.PendingIndex >= 0) return;
  s.PendingIndex = static_cast<int>(_pending.size());
  _pending.push_back(collider);
}

// Keeps a collider that is leaving from staying in the queue as a dangling pointer. The index is
// cleared last, since the collider may itself be the last entry.
void PhysicsWorld::Unpend(Collider* collider) {
  ColliderState& s = StateOf(collider);
  if (s.PendingIndex < 0) return;
  Collider* last = _pending.back();
  _pending[static_cast<size_t>(s.PendingIndex)] = last;
  StateOf(last).PendingIndex = s.PendingIndex;
  _pending.pop_back();
  s.PendingIndex = -1;
}

// Queues the riders for a fresh look. Those whose body and placement come out unchanged are left
// as they are by SyncStructure.
void PhysicsWorld::BodyReparented(Rigidbody* body) {
  BodyState& s = StateOf(body);
  if (!s.Registered) return;
  for (Collider* c : s.Riders) MarkPending(c);
}

// Registered colliders on the object and below it, down to (not into) another registered body.
void PhysicsWorld::PendSubtree(const Transform* transform, const Rigidbody* body) {
  const GameObject* object = transform->GetGameObject();
  // This check runs over all components before any collider is queued, so the order of components
  // on an object does not matter.
  for (const auto& component : object->Components()) {
    Component* c = component.get();
    if (Rigidbody* other = c->AsRigidbody(); other && other != body && StateOf(other).Registered) return;
  }
  for (const auto& component : object->Components())
    if (Collider* collider = component->AsCollider()) MarkPending(collider);
  for (const Transform* child : transform->Children()) PendSubtree(child, body);
}

// Changes bookkeeping only. Riders lists every attached collider, including triggers and static
// meshes, while Children holds just those in the compound. A placed child has to be unplaced
// before its Attached changes.
void PhysicsWorld::Attach(Collider* collider, Rigidbody* body) {
  ColliderState& s = StateOf(collider);
  if (s.Attached == body) return;
  if (s.Attached) {
    std::vector<Collider*>& riders = StateOf(s.Attached).Riders;
    Collider* last = riders.back();
    riders[static_cast<size_t>(s.RiderIndex)] = last;
    StateOf(last).RiderIndex = s.RiderIndex;
    riders.pop_back();
    s.RiderIndex = -1;
  }
  s.Attached = body;
  if (body) {
    std::vector<Collider*>& riders = StateOf(body).Riders;
    s.RiderIndex = static_cast<int>(riders.size());
    riders.push_back(collider);
  }
}

// ---- structure -------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBody(const Collider* collider) const {
  // The search starts at the collider's own object, so the nearest registered body wins;
  // unregistered ones are passed over.
  for (const Transform* t = collider->GetTransform(); t; t = t->Parent())
    for (const auto& component : t->GetGameObject()->Components())
      if (Rigidbody* body = component->AsRigidbody(); body && StateOf(body).Registered) return body;
  return nullptr;
}

// The collider must not be placed when this runs, since the old shape is dropped. Key, scale and
// trigger flag are stored as built, for Sync to compare. HasShapeKey is set even if no shape
// results, so the build is not retried until one of those changes.
void PhysicsWorld::BuildShape(Collider* collider) {
  ColliderState& s = StateOf(collider);
  s.Built.Reset();
  s.Key = collider->CurrentShapeKey();
  s.Scale = PositiveScale(collider->GetTransform()->LossyScale());
  s.Trigger = collider->IsTrigger;
  s.HasShapeKey = true;
  collider->BuildShape(s.Scale, s.Built);
  if (s.Built.Shape) s.Built.Shape->setUserPointer(collider);
}

void PhysicsWorld::SyncStructure() {
  if (_pending.empty()) return;
  // In the order the colliders joined the scene, so that a body's children (and with them the
  // first child's surface values) keep the same order however the changes came in.
  std::sort(_pending.begin(), _pending.end(),
            [](const Collider* a, const Collider* b) { return StateOf(a).ListIndex < StateOf(b).ListIndex; });
  // Placing builds shapes and bodies only; nothing here adds to the list.
  for (size_t i = 0; i < _pending.size(); ++i) {
    Collider* c = _pending[i];
    ColliderState& s = StateOf(c);
    // Cleared before the work because the whole list is emptied at the end.
    s.PendingIndex = -1;
    if (!s.HasShapeKey) BuildShape(c);
    Rigidbody* body = FindBody(c);
    ColliderPlacement want = ColliderPlacement::None;
    // A solid collider under a body becomes a child. A trigger or static mesh under a body stands
    // alone in Bullet but stays attached, and without a shape there is no placement.
    if (s.Built.Shape)
      want =
          body && !s.Trigger && !c->IsStaticMesh() ? ColliderPlacement::Child : ColliderPlacement::Standalone;
    // A rebuilt shape does not slip through here: Sync unplaced it, so its Placement is None.
    if (want == s.Placement && body == s.Attached) continue;
    // Unplace needs the old body, Place the new one, so Attach has to sit between them.
    Unplace(c);
    Attach(c, body);
    Place(c);
  }
  _pending.clear();
}

btTransform PhysicsWorld::ChildLocalPose(const Collider* collider, const Rigidbody* body) const {
  const Transform* ct = collider->GetTransform();
  const Transform* bt = body->GetTransform();
  const Vector3 center = collider->ShapeCenter();
  // On the same object the rotation cancels out and only the scaled centre remains: centre (0, 1,
  // 0) at scale 2 gives (0, 2, 0).
  if (ct == bt) return btTransform(btQuaternion::getIdentity(), ToBt(center * ct->LossyScale()));
  const Quaternion inverse = glm::inverse(bt->Rotation());
  // Brings the world centre into the body's unscaled frame. With an unrotated body at (10, 0, 0),
  // a centre at (12, 1, 0) becomes (2, 1, 0).
  const Vector3 origin = inverse * (ct->TransformPoint(center) - bt->Position());
  return ToBt(origin, glm::normalize(inverse * ct->Rotation()));
}

// Expects a collider that is unplaced and already attached to its final body.
void PhysicsWorld::Place(Collider* collider) {
  ColliderState& s = StateOf(collider);
  s.Placement = ColliderPlacement::None;
  if (!s.Built.Shape) return;
  Transform* t = collider->GetTransform();
  // Recording version and centre keeps the next Sync from treating the fresh placement as a move.
  s.Version = t->Version();
  s.Center = collider->ShapeCenter();
  if (s.Attached && !s.Trigger && !collider->IsStaticMesh()) {
    Rigidbody* body = s.Attached;
    BodyState& bs = StateOf(body);
    EnsureBulletBody(body);
    s.ChildLocal = ChildLocalPose(collider, body);
    bs.Compound->addChildShape(s.ChildLocal, s.Built.Shape.get());
    // Compound and Children both append, so one index serves for both.
    s.ChildIndex = static_cast<int>(bs.Children.size());
    bs.Children.push_back(collider);
    s.Placement = ColliderPlacement::Child;
    RefreshBody(body);
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(s.Built.Shape.get());
  object->setUserPointer(collider);
  object->setUserIndex(kColliderTag);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // Contacts with a trigger are still found, but the solver does not push anything apart.
  if (s.Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->setFriction(collider->Friction);
  object->setRestitution(collider->Bounciness);
  object->setWorldTransform(ToBt(t->TransformPoint(s.Center), t->Rotation()));
  _world->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
  // The sleeping state is what lets the world skip this object's box in each step, so
  // UpdateColliderPose has to refresh it.
  object->setActivationState(ISLAND_SLEEPING);
  s.Object = std::move(object);
  s.Placement = ColliderPlacement::Standalone;
}

void PhysicsWorld::Unplace(Collider* collider) {
  ColliderState& s = StateOf(collider);
  if (s.Placement == ColliderPlacement::Standalone) {
    _world->removeCollisionObject(s.Object.get());
    s.Object.reset();
  } else if (s.Placement == ColliderPlacement::Child) {
    Rigidbody* body = s.Attached;
    BodyState& bs = StateOf(body);
    const int index = s.ChildIndex;
    // Bullet moves the last child into the freed slot; the list follows suit.
    bs.Compound->removeChildShapeByIndex(index);
    // Removing A from [A, B, C] leaves [C, B], and C's ChildIndex becomes 0. RefreshBody then
    // takes friction and restitution from C, the new first child.
    bs.Children[index] = bs.Children.back();
    StateOf(bs.Children[index]).ChildIndex = index;
    bs.Children.pop_back();
    RefreshBody(body);
  }
  s.Placement = ColliderPlacement::None;
  s.ChildIndex = -1;
}

float PhysicsWorld::EffectiveMass(Rigidbody* body) {
  // A NaN mass fails the first comparison and infinity the second, so both fall back to 1. The
  // error is logged once per body.
  if (body->Mass > 0.0f && std::isfinite(body->Mass)) return body->Mass;
  BodyState& s = StateOf(body);
  if (!s.MassWarned) {
    s.MassWarned = true;
    Log::Error("Rigidbody on \"{}\": mass {} is not positive; using 1", body->GetGameObject()->Name,
               body->Mass);
  }
  return 1.0f;
}

void PhysicsWorld::EnsureBulletBody(Rigidbody* body) {
  BodyState& s = StateOf(body);
  if (s.Body) return;
  s.Compound = std::make_unique<btCompoundShape>(true, 1);
  // Mass and inertia are placeholders until RefreshBody sets the real ones. There is no motion
  // state; WriteBack copies the poses out instead.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, s.Compound.get(), btVector3(1, 1, 1));
  // IntegrateVelocities already applies Drag and AngularDrag, so damping here would slow the body
  // twice.
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = 0.0f;
  info.m_linearSleepingThreshold = 0.0f;
  info.m_angularSleepingThreshold = 0.0f;
  s.Body = std::make_unique<btRigidBody>(info);
  s.Body->setUserPointer(body);
  s.Body->setUserIndex(kBodyTag);
  s.Body->setActivationState(DISABLE_DEACTIVATION);
  // These copies are what Sync compares with the component to notice a change.
  s.Kinematic = body->IsKinematic;
  s.FreezeRotation = body->FreezeRotation;
  s.Mass = body->Mass;
  if (s.Kinematic)
    s.Body->setCollisionFlags(s.Body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
}

// Mass, inertia and membership in the world after the children or the kind changed.
void PhysicsWorld::RefreshBody(Rigidbody* body) {
  BodyState& s = StateOf(body);
  btRigidBody* rb = s.Body.get();
  // A body without children leaves the world but keeps its Bullet object for the next child.
  if (s.Children.empty()) {
    if (s.InWorld) _world->removeRigidBody(rb);
    s.InWorld = false;
    return;
  }
  // Has to come before the inertia, which Bullet estimates from the compound's box.
  s.Compound->recalculateLocalAabb();
  // Zero mass gives a zero inverse mass, so no contact can push a kinematic body.
  const float mass = s.Kinematic ? 0.0f : EffectiveMass(body);
  btVector3 inertia(0, 0, 0);
  if (!s.Kinematic) s.Compound->calculateLocalInertia(mass, inertia);
  rb->setMassProps(mass, inertia);
  rb->updateInertiaTensor();
  rb->setAngularFactor(s.FreezeRotation ? 0.0f : 1.0f);
  // Bullet keeps one friction and one restitution per object, so the first child speaks for the
  // whole body.
  const Collider* first = s.Children.front();
  rb->setFriction(first->Friction);
  rb->setRestitution(first->Bounciness);
  float thinnest = 1e9f;
  for (const Collider* c : s.Children) {
    btVector3 min, max;
    StateOf(c).Built.Shape->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    thinnest = std::min({thinnest, half.x(), half.y(), half.z()});
  }
  // Moving more than a quarter of its thinnest extent in a step, a body is swept.
  s.SweepThreshold = std::max(0.25f * thinnest, 0.005f);
  if (!s.InWorld) {
    const Transform* t = body->GetTransform();
    const btTransform pose = PoseOf(t);
    rb->setWorldTransform(pose);
    // Both poses are set together so that no velocity is derived from a jump out of the old pose.
    rb->setInterpolationWorldTransform(pose);
    s.Version = t->Version();
    _world->addRigidBody(rb);
    s.InWorld = true;
  } else {
    _world->updateSingleAabb(rb);
  }
}

void PhysicsWorld::ApplyBodyKind(Rigidbody* body) {
  BodyState& s = StateOf(body);
  btRigidBody* rb = s.Body.get();
  // Taken out and added again because Bullet and BroadphaseFilter sort a body by its kind when it
  // enters. RefreshBody does the adding, and only if there are children.
  if (s.InWorld) _world->removeRigidBody(rb);
  s.InWorld = false;
  s.Kinematic = body->IsKinematic;
  s.FreezeRotation = body->FreezeRotation;
  s.Mass = body->Mass;
  int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (s.Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb->setCollisionFlags(flags);
  // Clears Bullet's side only. For a dynamic body, the next IntegrateVelocities sets velocities
  // again from the component's Velocity and AngularVelocity.
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  RefreshBody(body);
}

void PhysicsWorld::UpdateColliderPose(Collider* collider) {
  ColliderState& s = StateOf(collider);
  const Transform* t = collider->GetTransform();
  if (s.Placement == ColliderPlacement::Standalone) {
    s.Object->setWorldTransform(ToBt(t->TransformPoint(s.Center), t->Rotation()));
    _world->updateSingleAabb(s.Object.get());
  } else if (s.Placement == ColliderPlacement::Child) {
    const btTransform local = ChildLocalPose(collider, s.Attached);
    // When a body carries its colliders along, their local poses come out the same, and the
    // compound stays untouched.
    if (SamePose(local, s.ChildLocal)) return;
    s.ChildLocal = local;
    BodyState& bs = StateOf(s.Attached);
    // The false puts off recomputing the compound's box. AabbDirty lets Sync do it once, however
    // many children moved.
    bs.Compound->updateChildTransform(s.ChildIndex, local, false);
    bs.AabbDirty = true;
  }
}

// ---- sync ------------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
  // Places newly queued colliders first, so that the loops below work on current placements.
  SyncStructure();
  for (Rigidbody* b : _bodies) {
    BodyState& s = StateOf(b);
    if (s.Body &&
        (b->IsKinematic != s.Kinematic || b->FreezeRotation != s.FreezeRotation || b->Mass != s.Mass))
      ApplyBodyKind(b);
  }
  for (Collider* c : _colliders) {
    ColliderState& s = StateOf(c);
    const Transform* t = c->GetTransform();
    const uint64_t version = t->Version();
    const bool moved = version != s.Version;
    if (s.HasShapeKey) {
      // The scale is worked out only when the transform's version changed; otherwise the stored
      // one stands.
      const Vector3 scale = moved ? PositiveScale(t->LossyScale()) : s.Scale;
      if (c->IsTrigger != s.Trigger || scale != s.Scale || !(c->CurrentShapeKey() == s.Key)) {
        // Bullet must release the old shape before it is dropped. The collider then waits in the
        // queue for the second SyncStructure below.
        Unplace(c);
        s.Built.Reset();
        s.HasShapeKey = false;
        MarkPending(c);
        continue;
      }
    }
    if (s.Placement == ColliderPlacement::None) continue;
    const Vector3 center = c->ShapeCenter();
    if (moved || center != s.Center) {
      s.Version = version;
      s.Center = center;
      UpdateColliderPose(c);
    }
    if (s.Placement == ColliderPlacement::Standalone) {
      if (s.Object->getFriction() != c->Friction) s.Object->setFriction(c->Friction);
      if (s.Object->getRestitution() != c->Bounciness) s.Object->setRestitution(c->Bounciness);
    }
  }
  // Rebuilds and places what the loop above put back in the queue, within the same Sync.
  SyncStructure();
  for (Rigidbody* b : _bodies) {
    BodyState& s = StateOf(b);
    if (!s.InWorld) continue;
    const Transform* t = b->GetTransform();
    bool moved = false;
    // WriteBack stores the version that its own write produced, so poses coming from the step are
    // not mistaken for teleports here.
    if (const uint64_t version = t->Version(); version != s.Version) {
      s.Version = version;
      const btTransform pose = PoseOf(t);
      s.Body->setWorldTransform(pose);
      // A kinematic body keeps its previous pose so that the step derives its velocity; a
      // dynamic body that was placed by hand is teleported.
      if (!s.Kinematic) s.Body->setInterpolationWorldTransform(pose);
      moved = true;
    }
    // The compound's box must be right before the broadphase box is derived from it.
    if (s.AabbDirty) s.Compound->recalculateLocalAabb();
    if (moved || s.AabbDirty) _world->updateSingleAabb(s.Body.get());
    s.AabbDirty = false;
  }
}

// ---- lookups ---------------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
  if (RagdollWorld::IsPart(object)) return nullptr;
  if (object->getUserIndex() == kBodyTag) {
    const BodyState& s = StateOf(static_cast<const Rigidbody*>(object->getUserPointer()));
    if (s.Children.empty()) return nullptr;
    // An index of -1, or one outside the list, falls back to the first child.
    return childIndex >= 0 && childIndex < static_cast<int>(s.Children.size()) ? s.Children[childIndex]
                                                                               : s.Children.front();
  }
  return static_cast<Collider*>(object->getUserPointer());
}

// For a trigger or static mesh this is the body it rides on; for plain level pieces and ragdoll
// parts it is null.
Rigidbody* PhysicsWorld::BodyOfObject(const btCollisionObject* object) { return InfoOf(object).Body; }

bool PhysicsWorld::IsBodyObject(const btCollisionObject* object) {
  return object->getUserIndex() == kBodyTag;
}

bool PhysicsWorld::LayersIgnored(const Collider* a, const Collider* b) {
  // Layers are read from the objects at each call and not cached, so a change counts from the next
  // query.
  return Physics::GetIgnoreLayerCollision(a->GetGameObject()->Layer, b->GetGameObject()->Layer);
}

Bounds PhysicsWorld::ColliderBounds(const Collider* collider) {
  // Places queued colliders so that a new one has bounds, but runs no full Sync: transforms moved
  // since the last one are not picked up.
  SyncStructure();
  const ColliderState& s = StateOf(collider);
  // A child's pose is the body's pose times its local pose. A collider without a placement yields
  // an empty box at its transform's position.
  btTransform pose;
  if (s.Placement == ColliderPlacement::Standalone)
    pose = s.Object->getWorldTransform();
  else if (s.Placement == ColliderPlacement::Child)
    pose = StateOf(s.Attached).Body->getWorldTransform() * s.ChildLocal;
  else
    return {collider->GetTransform()->Position(), Vec3::Zero()};
  btVector3 min, max;
  s.Built.Shape->getAabb(pose, min, max);
  return Bounds::FromMinMax(ToVec(min), ToVec(max));
}

} // namespace Engine
