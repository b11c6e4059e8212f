// One physics step: velocities by the engine's drag rule, the Bullet step, sweeps of fast bodies,
// poses back to the transforms, then contact and trigger callbacks.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollWorld.h"
#include "engine/physics/SweptBox.h"

#include <algorithm>
#include <tuple>

namespace Engine {

using namespace BulletConvert;

namespace {
// Surfaces closer than this count as touching (Bullet keeps points a little before contact).
constexpr float kContactOffset = 0.01f;
// A swept body is left this far inside what it struck, so that the next step's contact detection
// certainly finds the contact and resolves it.
constexpr float kSweepPenetration = 0.005f;
// Hits this close to parallel to the motion are sliding contacts, which the step handles itself.
constexpr float kGrazingCosine = -0.1f;
// Room left around a swept shape's box: far more than the time-of-impact search's own tolerance,
// so that what the box keeps out could not have been struck.
constexpr float kSweptBoxSlack = 0.01f;

// Finds the earliest surface a body's shape meets along its motion, ignoring the body itself,
// triggers, surfaces it leaves or slides along, and layers the matrix keeps apart.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
  SweepCallback(const btCollisionObject* self, const Rigidbody* body, const Collider* shape,
                const btVector3& motion, const btCollisionShape& cast, const btTransform& from,
                const btTransform& to)
      : ClosestConvexResultCallback(from.getOrigin(), to.getOrigin()), _self(self), _body(body),
        _shape(shape), _motion(motion), _swept(SweptBox::Around(cast, from, to, kSweptBoxSlack)) {}

  // Everything addSingleResult would turn away whatever the hit is turned away here, before the
  // costly time-of-impact search: ragdoll parts (no collider of the scene), level pieces on
  // layers the matrix keeps apart from the swept shape, and objects none of whose shapes comes
  // near the box around the sweep (in a crowd of arrows most of those the broadphase offers).
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == _self || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
      return false;
    if (RagdollWorld::IsPart(object)) return false;
    if (!PhysicsWorld::IsBodyObject(object)) {
      const auto* collider = static_cast<const Collider*>(object->getUserPointer());
      if (PhysicsWorld::LayersIgnored(_shape, collider)) return false;
      return PhysicsWorld::BodyOfObject(object) != _body &&
             _swept.MayTouch(*object->getCollisionShape(), object->getWorldTransform());
    }
    const Rigidbody* other = PhysicsWorld::BodyOfObject(object);
    if (other == _body) return false;
    const btTransform& pose = object->getWorldTransform();
    for (const Collider* c : PhysicsWorld::StateOf(other).Children) {
      const ColliderState& cs = PhysicsWorld::StateOf(c);
      if (_swept.MayTouch(*cs.Built.Shape, pose * cs.ChildLocal)) return true;
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // For a compound, Bullet reports the index of the child that was hit in m_triangleIndex. For a
    // standalone mesh it is a real triangle number, which ColliderOf ignores.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const Collider* other = PhysicsWorld::ColliderOf(result.m_hitCollisionObject, child);
    // Returning the unchanged fraction discards this hit and lets the sweep go on looking just as
    // far as before.
    if (!other || PhysicsWorld::LayersIgnored(_shape, other)) return m_closestHitFraction;
    // The test below compares the normal with a world-space motion, so it is rotated first. The
    // base call then gets true, or it would rotate the normal a second time.
    if (!normalInWorldSpace)
      result.m_hitNormalLocal =
          result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // The dot product is negative when the body moves into the surface. With a motion of length 2
    // the limit is -0.2, so a head-on hit at -2 counts while a glancing one at -0.1 or a surface
    // being left at +1 does not.
    if (result.m_hitNormalLocal.dot(_motion) >= kGrazingCosine * _motion.length())
      return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, true);
  }

private:
  const btCollisionObject* _self;
  const Rigidbody* _body;
  const Collider* _shape;
  btVector3 _motion;
  SweptBox _swept;
};
} // namespace

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0.0f)) return;
  if (_stepping) {
    Log::Error("Physics step requested from inside a physics step or its callbacks; ignored");
    return;
  }
  _stepping = true;
  Sync();
  IntegrateVelocities(dt);
  _world->stepSimulation(dt, 0, dt);
  SweepFastBodies();
  WriteBack();
  RagdollWorld::AfterStep(dt);
  GatherContacts();
  Sync();
  Dispatch();
  TrimContactBuffers();
  _stepping = false;
}

// A burst of contacts (the instances of a pool side by side as they warm, all touching) leaves
// the lists at its size; after a few seconds at a fraction of it they give the room back.
void PhysicsWorld::TrimContactBuffers() {
  static constexpr size_t Small = 4096;
  static constexpr int QuietSteps = 250;
  auto roomy = [](size_t size, size_t capacity) { return capacity > Small && size * 8 < capacity; };
  if (!roomy(_records.size(), _records.capacity()) && !roomy(_pairs.size(), _pairs.capacity())) {
    _roomyContactSteps = 0;
    return;
  }
  if (++_roomyContactSteps < QuietSteps) return;
  _roomyContactSteps = 0;
  auto trim = [](auto& list) {
    if (list.capacity() <= Small || list.size() * 8 >= list.capacity()) return;
    std::remove_reference_t<decltype(list)> kept;
    kept.reserve(std::max(Small, list.size() * 2));
    kept.insert(kept.end(), list.begin(), list.end());
    list.swap(kept);
  };
  trim(_records);
  trim(_eventContacts);
  trim(_events);
  trim(_pairs);
  trim(_newPairs);
}

// Gives each body its velocity for this step. Bullet's own gravity and damping are zero, so
// nothing is applied twice.
void PhysicsWorld::IntegrateVelocities(float dt) {
  const Vector3 gravity = Physics::Gravity();
  for (Rigidbody* b : _bodies) {
    BodyState& s = StateOf(b);
    // Once a Bullet body exists, the kind cached by Sync decides, so that this step treats the
    // body as Bullet does.
    const bool kinematic = s.Body ? s.Kinematic : b->IsKinematic;
    const Vector3 torque = b->_torque * dt + b->_angularImpulse;
    const Vector3 force = b->_force, acceleration = b->_acceleration,
                  angularAcceleration = b->_angularAcceleration;
    // Accumulators are emptied before the kinematic check, so forces on a kinematic body are
    // dropped and do not burst out when it turns dynamic.
    b->_force = b->_acceleration = b->_torque = b->_angularAcceleration = b->_angularImpulse = Vec3::Zero();
    if (kinematic) {
      s.StepVelocity = Vec3::Zero();
      continue;
    }
    const float mass = EffectiveMass(b);
    // Drag 0.5 over dt 0.02 scales the velocity by 0.99, so 10 becomes 9.9. Drag 100 would give a
    // factor of -1; the clamp makes it 0, so the body stops and does not reverse.
    Vector3 v = b->Velocity * std::max(0.0f, 1.0f - b->Drag * dt);
    // Added after the drag, so this step's gravity is not damped until the next step.
    if (b->UseGravity) v += gravity * dt;
    v += (force / mass + acceleration) * dt;
    Vector3 w = b->AngularVelocity * std::max(0.0f, 1.0f - b->AngularDrag * dt);
    // A body outside the world has no up-to-date inertia tensor, so its mass takes that place.
    w += s.InWorld ? ToVec(s.Body->getInvInertiaTensorWorld() * ToBt(torque)) : torque / mass;
    w += angularAcceleration * dt;
    if (b->FreezeRotation) w = Vec3::Zero();
    b->Velocity = v;
    b->AngularVelocity = w;
    // Kept from before the solver changes it. GatherContacts reads it so that a collision callback
    // learns how fast the two sides met, not how they parted.
    s.StepVelocity = v;
    if (s.InWorld) {
      s.Body->setLinearVelocity(ToBt(v));
      s.Body->setAngularVelocity(ToBt(w));
      // The pose before Bullet moves the body. The sweep starts from it, and WriteBack compares
      // with it to see whether the body moved.
      s.Before = s.Body->getWorldTransform();
      continue;
    }
    // A body without shapes (say, an arrow whose collider was switched off) moves on its own.
    if (v == Vec3::Zero() && w == Vec3::Zero()) continue;
    Transform* t = b->GetTransform();
    const float speed = glm::length(w);
    // The direction of w is the axis and its length the rate: length 2 over dt 0.02 turns the body
    // by 0.04 radians about a world axis. Without spin the division would be by zero, hence the
    // other branch.
    if (speed > 0.0f)
      t->SetPositionAndRotation(t->Position() + v * dt,
                                glm::normalize(glm::angleAxis(speed * dt, w / speed) * t->Rotation()));
    else
      t->SetPosition(t->Position() + v * dt);
    s.Version = t->Version();
  }
}

// Continuous collision: Bullet's own sweeps a sphere at the centre, which lets the front of a long
// thin arrow through a board before the centre arrives; this sweeps the real shapes instead.
void PhysicsWorld::SweepFastBodies() {
  for (Rigidbody* b : _bodies) {
    BodyState& s = StateOf(b);
    if (!s.InWorld || s.Kinematic || !b->ContinuousCollision) continue;
    btRigidBody* rb = s.Body.get();
    const btTransform after = rb->getWorldTransform();
    const btVector3 motion = after.getOrigin() - s.Before.getOrigin();
    if (motion.length2() <= s.SweepThreshold * s.SweepThreshold) continue;
    btScalar earliest = 1.0f;
    const btTransform start(after.getBasis(), s.Before.getOrigin());
    for (const Collider* c : s.Children) {
      const ColliderState& cs = StateOf(c);
      const btCollisionShape* shape = cs.Built.Shape.get();
      if (!shape->isConvex()) continue;
      const btTransform from = start * cs.ChildLocal;
      const btTransform to = after * cs.ChildLocal;
      SweepCallback sweep(rb, b, c, motion, *shape, from, to);
      _world->convexSweepTest(static_cast<const btConvexShape*>(shape), from, to, sweep);
      if (sweep.hasHit()) earliest = std::min(earliest, sweep.m_closestHitFraction);
    }
    if (earliest >= 1.0f) continue;
    const btScalar length = motion.length();
    const btScalar travelled = std::min(length, earliest * length + kSweepPenetration);
    btTransform stopped = after;
    stopped.setOrigin(s.Before.getOrigin() + motion * (travelled / length));
    rb->setWorldTransform(stopped);
    rb->setInterpolationWorldTransform(stopped);
    _world->updateSingleAabb(rb);
  }
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : _bodies) {
    BodyState& s = StateOf(b);
    // Kinematic bodies are driven by their transforms, so nothing flows back from Bullet for them.
    if (!s.InWorld || s.Kinematic) continue;
    b->Velocity = ToVec(s.Body->getLinearVelocity());
    b->AngularVelocity = ToVec(s.Body->getAngularVelocity());
    const btTransform& pose = s.Body->getWorldTransform();
    // An exact match leaves the transform untouched, so its version does not change and Sync has
    // no work for a resting body.
    if (pose == s.Before) continue;
    Transform* t = b->GetTransform();
    t->SetPositionAndRotation(ToVec(pose.getOrigin()), glm::normalize(ToQuat(pose.getRotation())));
    // Remembers the version this write produced. Otherwise the next Sync would take it for a move
    // by hand and teleport the body.
    s.Version = t->Version();
  }
}

// ---- contacts --------------------------------------------------------------------------------

void PhysicsWorld::GatherContacts() {
  // Works in two passes: touching points become records sorted by pair, then a merge with the
  // sorted pairs of the last step yields the events. No callback runs here.
  _records.clear();
  const int manifolds = _dispatcher->getNumManifolds();
  int order = 0;
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      Collider* a = ColliderOf(m->getBody0(), p.m_index0);
      Collider* b = ColliderOf(m->getBody1(), p.m_index1);
      if (!a || !b || a == b) continue;
      const bool trigger = StateOf(a).Trigger || StateOf(b).Trigger;
      // Distance is positive for a gap. A gap of 0.006 is a contact between solids, while a
      // trigger needs surfaces that meet or overlap.
      if (p.getDistance() > (trigger ? 0.0f : kContactOffset) || LayersIgnored(a, b)) continue;
      ContactRecord r{a->InstanceId(),
                      b->InstanceId(),
                      a,
                      b,
                      trigger,
                      order++,
                      ToVec(p.getPositionWorldOnA()),
                      ToVec(p.getPositionWorldOnB()),
                      ToVec(p.m_normalWorldOnB),
                      p.getDistance()};
      // The lower id always comes first, so a pair has one key however Bullet orders it: 9 and 4
      // become 4 and 9. Points swap with their colliders, and the flipped normal still points from
      // B towards A.
      if (r.IdB < r.IdA) {
        std::swap(r.IdA, r.IdB);
        std::swap(r.A, r.B);
        std::swap(r.PointOnA, r.PointOnB);
        r.NormalOnB = -r.NormalOnB;
      }
      _records.push_back(r);
    }
  }
  // Groups the points of a pair and fixes the order of events. Order breaks ties, because
  // std::sort does not keep equal elements in sequence.
  std::sort(_records.begin(), _records.end(), [](const ContactRecord& x, const ContactRecord& y) {
    return std::tie(x.IdA, x.IdB, x.Order) < std::tie(y.IdA, y.IdB, y.Order);
  });

  // The pairs of this step against those of the last: new ones enter, kept triggers stay, lost
  // triggers exit.
  _events.clear();
  _eventContacts.clear();
  _newPairs.clear();
  // Both lists ascend by id, so one walk suffices. With old pairs (1,2), (1,5), (3,4) and new ones
  // (1,2), (2,6), the first is kept, (1,5) is lost on reaching (2,6), which enters, and (3,4) is
  // lost after the loop.
  size_t old = 0;
  auto before = [](const Pair& x, uint64_t idA, uint64_t idB) {
    return std::tie(x.IdA, x.IdB) < std::tie(idA, idB);
  };
  // Solid pairs that separate vanish without an event.
  auto exitOld = [&](const Pair& p) {
    if (p.Trigger) _events.push_back({EventKind::TriggerExit, p.A, p.B, 0, 0, Vec3::Zero(), Vec3::Zero()});
  };
  for (size_t i = 0; i < _records.size();) {
    const ContactRecord& r = _records[i];
    // Finds the end of the run of records for this pair, so that several points make one event.
    size_t end = i + 1;
    while (end < _records.size() && _records[end].IdA == r.IdA && _records[end].IdB == r.IdB) ++end;
    while (old < _pairs.size() && before(_pairs[old], r.IdA, r.IdB)) exitOld(_pairs[old++]);
    const bool known = old < _pairs.size() && _pairs[old].IdA == r.IdA && _pairs[old].IdB == r.IdB;
    if (known) ++old;
    _newPairs.push_back({r.IdA, r.IdB, r.A, r.B, r.Trigger});
    if (r.Trigger) {
      _events.push_back({known ? EventKind::TriggerStay : EventKind::TriggerEnter, r.A, r.B, 0, 0,
                         Vec3::Zero(), Vec3::Zero()});
    } else if (!known) {
      // The event stores a start and a count, not pointers, as the list may still move in memory
      // while it grows.
      const int first = static_cast<int>(_eventContacts.size());
      _eventContacts.insert(_eventContacts.end(), _records.begin() + static_cast<long>(i),
                            _records.begin() + static_cast<long>(end));
      auto velocityOf = [](const Collider* c) {
        const Rigidbody* body = StateOf(c).Attached;
        return body ? StateOf(body).StepVelocity : Vec3::Zero();
      };
      _events.push_back({EventKind::CollisionEnter, r.A, r.B, first, static_cast<int>(end - i),
                         velocityOf(r.A), velocityOf(r.B)});
      // Counts pairs that begin to touch, not single points.
      RunStats::Add("contacts");
    }
    i = end;
  }
  while (old < _pairs.size()) exitOld(_pairs[old++]);
  // The merge produced the new pairs in sorted order, as the next step's walk requires. Swapping
  // keeps both buffers' memory.
  _pairs.swap(_newPairs);
}

// Calls the components on the collider's object, then those on its body's object. The list is
// copied first, because a callback may add or remove components.
template <class F> void PhysicsWorld::ForEachReceiver(Collider* collider, F&& deliver) {
  GameObject* own = collider->GetGameObject();
  if (!own) return;
  const ColliderState& s = StateOf(collider);
  // RemoveCollider clears both fields before it reports exits, so a collider being removed reaches
  // only its own object.
  GameObject* bodyObject = s.Registered && s.Attached ? s.Attached->GetGameObject() : nullptr;
  // A callback can set off another delivery, for instance by removing a collider. Each nesting
  // level has its own list and is reached by index, since growing the outer vector may move the
  // lists.
  const size_t depth = static_cast<size_t>(_receiverDepth++);
  if (depth >= _receiverScratch.size()) _receiverScratch.emplace_back();
  _receiverScratch[depth].clear();
  for (const auto& c : own->Components()) _receiverScratch[depth].emplace_back(c.get());
  if (bodyObject && bodyObject != own)
    for (const auto& c : bodyObject->Components()) _receiverScratch[depth].emplace_back(c.get());
  for (size_t i = 0; i < _receiverScratch[depth].size(); ++i) {
    // Checked just before each call, as an earlier receiver may have destroyed or disabled this
    // one.
    Component* c = _receiverScratch[depth][i].Get();
    if (c && !c->IsBeingDestroyed() && c->IsActiveAndEnabled()) deliver(c);
  }
  _receiverScratch[depth].clear();
  --_receiverDepth;
}

void PhysicsWorld::Dispatch() {
  for (size_t i = 0; i < _events.size(); ++i) {
    // The reference holds while callbacks run, because a nested Step is refused and so cannot
    // refill the list.
    const Event& e = _events[i];
    Collider* a = e.A.Get();
    Collider* b = e.B.Get();
    if (!a || !b) continue;
    switch (e.Kind) {
    case EventKind::CollisionEnter:
      for (int side = 0; side < 2; ++side) {
        // Looked up again for the second side, since the first side's callbacks may have destroyed
        // either collider.
        Collider* self = side == 0 ? e.A.Get() : e.B.Get();
        Collider* other = side == 0 ? e.B.Get() : e.A.Get();
        if (!self || !other) break;
        Collision& c = _collisionScratch;
        c.ThisCollider = self;
        c.Other = other;
        c.OtherRigidbody = other->AttachedRigidbody();
        // Own velocity minus the other's: if A moves at 5 and B rests, A is told 5 and B is told
        // -5.
        c.RelativeVelocity = side == 0 ? e.VelocityA - e.VelocityB : e.VelocityB - e.VelocityA;
        c.Contacts.clear();
        for (int k = e.FirstContact; k < e.FirstContact + e.ContactCount; ++k) {
          const ContactRecord& r = _eventContacts[static_cast<size_t>(k)];
          // Each side gets the point on the other's surface and a normal that points towards
          // itself, hence the flipped sign for B.
          if (side == 0)
            c.Contacts.push_back({r.PointOnB, r.NormalOnB, r.Separation});
          else
            c.Contacts.push_back({r.PointOnA, -r.NormalOnB, r.Separation});
        }
        ForEachReceiver(self, [&](Component* target) { target->OnCollisionEnter(c); });
      }
      break;
    case EventKind::TriggerEnter:
      ForEachReceiver(a, [&](Component* target) { target->OnTriggerEnter(b); });
      // The receivers of a may have destroyed either collider, so both references are read again
      // before b's side is told.
      if (Collider* a2 = e.A.Get(); a2 && e.B)
        ForEachReceiver(b, [&](Component* target) { target->OnTriggerEnter(a2); });
      break;
    case EventKind::TriggerStay:
      ForEachReceiver(a, [&](Component* target) { target->OnTriggerStay(b); });
      if (Collider* a2 = e.A.Get(); a2 && e.B)
        ForEachReceiver(b, [&](Component* target) { target->OnTriggerStay(a2); });
      break;
    case EventKind::TriggerExit:
      ForEachReceiver(a, [&](Component* target) { target->OnTriggerExit(b); });
      if (Collider* a2 = e.A.Get(); a2 && e.B)
        ForEachReceiver(b, [&](Component* target) { target->OnTriggerExit(a2); });
      break;
    }
  }
  _events.clear();
}

// A collider that leaves the scene ends its trigger overlaps at once, while both sides still
// exist; its contacts are simply forgotten.
void PhysicsWorld::DeliverTriggerExits(Collider* removed, bool notify) {
  bool any = false;
  for (const Pair& p : _pairs)
    if (p.A == removed || p.B == removed) any = true;
  // Leaves before anything is allocated when the collider touches nothing.
  if (!any) return;
  std::vector<Ref<Collider>> others;
  for (const Pair& p : _pairs)
    if (p.Trigger && (p.A == removed || p.B == removed)) others.emplace_back(p.A == removed ? p.B : p.A);
  // Pairs go before the callbacks run, so a nested removal cannot report the same exit twice. The
  // rest keep their order, which the merge in GatherContacts needs.
  _pairs.erase(std::remove_if(_pairs.begin(), _pairs.end(),
                              [removed](const Pair& p) { return p.A == removed || p.B == removed; }),
               _pairs.end());
  if (!notify || Application::IsQuitting()) return;
  for (const Ref<Collider>& ref : others) {
    // The other collider is looked up once per side, because the first round of callbacks may
    // destroy it.
    if (Collider* other = ref.Get()) ForEachReceiver(other, [&](Component* c) { c->OnTriggerExit(removed); });
    if (Collider* other = ref.Get()) ForEachReceiver(removed, [&](Component* c) { c->OnTriggerExit(other); });
  }
}

} // namespace Engine
