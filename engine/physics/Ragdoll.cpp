#include "engine/physics/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollWorld.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace BulletConvert;

struct RagdollState {
  struct Part {
    Ref<Transform> Bone;
    int Parent = -1;
    std::unique_ptr<btBoxShape> Shape;
    std::unique_ptr<btRigidBody> Body;
    // The body's pose in bone space (the box centre, scaled).
    btTransform Offset = btTransform::getIdentity();
  };
  Ragdoll* Owner = nullptr;
  std::vector<Part> Parts;
  std::vector<std::unique_ptr<btTypedConstraint>> Joints;
  btDiscreteDynamicsWorld* World = nullptr;
  bool Simulating = false;
  bool AtRest = false;
  bool JointsInWorld = false;
};

namespace {
std::vector<RagdollState*>& Built() {
  static std::vector<RagdollState*> list;
  return list;
}
std::vector<RagdollState*>& Simulating() {
  static std::vector<RagdollState*> list;
  return list;
}

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// A rotation taking `from` onto `to` (both unit length), also when they point apart.
btQuaternion Arc(const btVector3& from, const btVector3& to) {
  if (from.dot(to) < -0.9999f) {
    btVector3 side = from.cross(btVector3(0, 1, 0));
    if (side.length2() < 1e-6f) side = from.cross(btVector3(1, 0, 0));
    return btQuaternion(side.normalized(), SIMD_PI);
  }
  return shortestArcQuat(from, to);
}

btTransform BoneWorld(const Transform* bone) { return ToBt(bone->Position(), bone->Rotation()); }

RagdollState* StateOfObject(const btCollisionObject* object) {
  return static_cast<RagdollState*>(object->getUserPointer());
}

void Detach(RagdollState& s) {
  if (s.World) {
    if (s.JointsInWorld)
      for (auto& joint : s.Joints) s.World->removeConstraint(joint.get());
    for (auto& part : s.Parts)
      if (part.Body) s.World->removeRigidBody(part.Body.get());
  }
  s.World = nullptr;
  s.JointsInWorld = false;
  s.Joints.clear();
  s.Parts.clear();
  s.Simulating = false;
  std::erase(Simulating(), &s);
  std::erase(Built(), &s);
}
} // namespace

namespace RagdollWorld {

bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b, bool narrow) {
  const bool partA = IsPart(a), partB = IsPart(b);
  // Parked parts keep no pairs at all, so that a level full of pooled soldiers costs the step
  // nothing; a start finds its pairs afresh (see Begin).
  (void)narrow;
  if (partA && partB) {
    const RagdollState* sa = StateOfObject(a);
    const RagdollState* sb = StateOfObject(b);
    return sa != sb && sa->Simulating && sb->Simulating;
  }
  const btCollisionObject* part = partA ? a : b;
  const btCollisionObject* other = partA ? b : a;
  if (!StateOfObject(part)->Simulating) return false;
  if (PhysicsWorld::IsBodyObject(other)) return false;
  const auto* collider = static_cast<const Collider*>(other->getUserPointer());
  const ColliderState& cs = PhysicsWorld::StateOf(collider);
  if (cs.Trigger || cs.Attached) return false;
  return !Physics::GetIgnoreLayerCollision(StateOfObject(part)->Owner->Layer,
                                           collider->GetGameObject()->Layer);
}

void AfterStep() {
  for (RagdollState* s : Simulating()) {
    bool anyAwake = false;
    for (const auto& part : s->Parts)
      if (part.Body->isActive()) anyAwake = true;
    s->AtRest = !anyAwake;
    if (!anyAwake) continue;
    // Parents come first, so each bone is placed under its parent's new pose.
    for (const auto& part : s->Parts) {
      Transform* bone = part.Bone.Get();
      if (!bone) continue;
      const btTransform pose = part.Body->getWorldTransform() * part.Offset.inverse();
      bone->SetPositionAndRotation(ToVec(pose.getOrigin()), glm::normalize(ToQuat(pose.getRotation())));
    }
  }
}

void WorldDestroyed(btDiscreteDynamicsWorld* world) {
  const std::vector<RagdollState*> built = Built();
  for (RagdollState* s : built)
    if (s->World == world) Detach(*s);
}

} // namespace RagdollWorld

Ragdoll::Ragdoll() : _state(std::make_unique<RagdollState>()) { _state->Owner = this; }

Ragdoll::~Ragdoll() { Detach(*_state); }

bool Ragdoll::IsBuilt() const { return _state->World != nullptr; }
int Ragdoll::PartCount() const { return static_cast<int>(_state->Parts.size()); }
Transform* Ragdoll::PartBone(int part) const {
  return part >= 0 && part < PartCount() ? _state->Parts[static_cast<size_t>(part)].Bone.Get() : nullptr;
}

bool Ragdoll::Build(std::span<const RagdollPartDesc> parts) {
  RagdollState& s = *_state;
  if (s.World) return true;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i].Bone || parts[i].Parent >= static_cast<int>(i) || (i > 0 && parts[i].Parent < 0)) {
      Log::Error("Ragdoll part {} has no bone or no earlier parent; no ragdoll built", i);
      return false;
    }
  }
  if (parts.empty()) return false;
  btDiscreteDynamicsWorld* world = PhysicsWorld::Get().BulletWorld();
  s.World = world;
  Built().push_back(&s);
  s.Parts.resize(parts.size());
  const btVector3 gravity = ToBt(Physics::Gravity());
  for (size_t i = 0; i < parts.size(); ++i) {
    const RagdollPartDesc& d = parts[i];
    RagdollState::Part& p = s.Parts[i];
    p.Bone = d.Bone;
    p.Parent = d.Parent;
    const Vector3 scale = glm::max(glm::abs(d.Bone->LossyScale()), Vector3(1e-3f));
    const Vector3 half = glm::max(d.Size * scale * 0.5f, Vector3(0.01f));
    p.Shape = std::make_unique<btBoxShape>(ToBt(half));
    p.Offset = btTransform(btQuaternion::getIdentity(), ToBt(d.Center * scale));
    const float mass = d.Mass > 0.0f ? d.Mass : 1.0f;
    btVector3 inertia(0, 0, 0);
    p.Shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.Shape.get(), inertia);
    info.m_startWorldTransform = BoneWorld(d.Bone) * p.Offset;
    info.m_friction = 0.8f;
    info.m_rollingFriction = 0.02f;
    info.m_restitution = 0.05f;
    info.m_linearDamping = LinearDamping;
    info.m_angularDamping = AngularDamping;
    p.Body = std::make_unique<btRigidBody>(info);
    p.Body->setUserPointer(&s);
    p.Body->setUserIndex(RagdollWorld::PartTag);
    p.Body->setUserIndex2(static_cast<int>(i));
    p.Body->setFlags(p.Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    p.Body->setGravity(gravity);
    const float thinnest = std::min({half.x, half.y, half.z});
    p.Body->setCcdMotionThreshold(thinnest);
    p.Body->setCcdSweptSphereRadius(thinnest * 0.8f);
    world->addRigidBody(p.Body.get());
    p.Body->forceActivationState(DISABLE_SIMULATION);
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    const RagdollPartDesc& d = parts[i];
    RagdollState::Part& child = s.Parts[i];
    RagdollState::Part& parent = s.Parts[static_cast<size_t>(d.Parent)];
    // The joint rests in the bind pose (the bone unrotated against its parent), whatever pose the
    // bones are in now.
    const btVector3 axis = ToBt(glm::normalize(d.Axis));
    const btVector3 reference = d.Joint == RagdollJoint::Hinge ? btVector3(0, 0, 1) : btVector3(1, 0, 0);
    const btQuaternion frame = Arc(reference, axis);
    const Vector3 parentScale = glm::abs(parent.Bone->LossyScale());
    const btTransform inA =
        parent.Offset.inverse() * btTransform(frame, ToBt(d.Bone->LocalPosition() * parentScale));
    const btTransform inB = child.Offset.inverse() * btTransform(frame, btVector3(0, 0, 0));
    std::unique_ptr<btTypedConstraint> constraint;
    if (d.Joint == RagdollJoint::Hinge) {
      auto hinge = std::make_unique<btHingeConstraint>(*parent.Body, *child.Body, inA, inB, false);
      // Bullet measures the hinge's angle against the right-hand rule about its axis.
      hinge->setLimit(-d.HingeHigh * kDegrees, -d.HingeLow * kDegrees);
      constraint = std::move(hinge);
    } else {
      auto cone = std::make_unique<btConeTwistConstraint>(*parent.Body, *child.Body, inA, inB);
      cone->setLimit(d.Swing1 * kDegrees, d.Swing2 * kDegrees, d.Twist * kDegrees);
      constraint = std::move(cone);
    }
    s.Joints.push_back(std::move(constraint));
  }
  return true;
}

void Ragdoll::Begin(const Vector3& velocity) {
  RagdollState& s = *_state;
  if (!s.World) return;
  const bool starting = !s.Simulating;
  s.Simulating = true;
  btBroadphaseInterface* broadphase = s.World->getBroadphase();
  for (auto& p : s.Parts) {
    const Transform* bone = p.Bone.Get();
    btRigidBody* body = p.Body.get();
    const btTransform pose = bone ? BoneWorld(bone) * p.Offset : body->getWorldTransform();
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setLinearVelocity(ToBt(velocity));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setInterpolationLinearVelocity(ToBt(velocity));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body->setDamping(LinearDamping, AngularDamping);
    body->clearForces();
    body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0.0f);
    // A parked part has no pairs; moving its box far away and back makes the broadphase look for
    // them again wherever the part now is.
    if (starting && body->getBroadphaseHandle()) {
      const btVector3 far(1e7f, 1e7f, 1e7f);
      broadphase->setAabb(body->getBroadphaseHandle(), far, far + btVector3(1, 1, 1),
                          s.World->getDispatcher());
    }
    s.World->updateSingleAabb(body);
  }
  if (!s.JointsInWorld) {
    for (auto& joint : s.Joints) s.World->addConstraint(joint.get(), true);
    s.JointsInWorld = true;
  }
  s.AtRest = false;
  if (starting) Simulating().push_back(&s);
}

void Ragdoll::SetPartVelocity(int part, const Vector3& velocity) {
  RagdollState& s = *_state;
  if (!s.Simulating || part < 0 || part >= PartCount()) return;
  btRigidBody* body = s.Parts[static_cast<size_t>(part)].Body.get();
  body->setLinearVelocity(ToBt(velocity));
  body->setInterpolationLinearVelocity(ToBt(velocity));
}

void Ragdoll::AddImpulse(int part, const Vector3& impulse, const Vector3& point) {
  RagdollState& s = *_state;
  if (!s.Simulating || part < 0 || part >= PartCount()) return;
  btRigidBody* body = s.Parts[static_cast<size_t>(part)].Body.get();
  body->activate(true);
  body->applyImpulse(ToBt(impulse), ToBt(point) - body->getCenterOfMassPosition());
  s.AtRest = false;
}

void Ragdoll::Freeze() {
  RagdollState& s = *_state;
  if (!s.Simulating) return;
  s.Simulating = false;
  std::erase(Simulating(), &s);
  btOverlappingPairCache* pairs = s.World->getBroadphase()->getOverlappingPairCache();
  for (auto& p : s.Parts) {
    btRigidBody* body = p.Body.get();
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_SIMULATION);
    if (body->getBroadphaseHandle())
      pairs->removeOverlappingPairsContainingProxy(body->getBroadphaseHandle(), s.World->getDispatcher());
  }
  if (s.JointsInWorld) {
    for (auto& joint : s.Joints) s.World->removeConstraint(joint.get());
    s.JointsInWorld = false;
  }
}

bool Ragdoll::IsSimulating() const { return _state->Simulating; }
bool Ragdoll::IsAtRest() const { return !_state->Simulating || _state->AtRest; }

Vector3 Ragdoll::PartPosition(int part) const {
  if (part < 0 || part >= PartCount()) return Vec3::Zero();
  return ToVec(_state->Parts[static_cast<size_t>(part)].Body->getWorldTransform().getOrigin());
}
Quaternion Ragdoll::PartRotation(int part) const {
  if (part < 0 || part >= PartCount()) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::normalize(
      ToQuat(_state->Parts[static_cast<size_t>(part)].Body->getWorldTransform().getRotation()));
}
Vector3 Ragdoll::PartVelocity(int part) const {
  if (part < 0 || part >= PartCount()) return Vec3::Zero();
  return ToVec(_state->Parts[static_cast<size_t>(part)].Body->getLinearVelocity());
}

int Ragdoll::SimulatingCount() { return static_cast<int>(Simulating().size()); }

} // namespace Engine
