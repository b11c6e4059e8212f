#include "engine/physics/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Engine {

using namespace BulletConvert;

// Parked: static, far away, no pairs. Moving: simulated. Resting: static where it lies, paired
// only with the parts of moving ragdolls (as an obstacle).
enum class RagdollMode { Parked, Moving, Resting };

struct RagdollState {
  struct Part {
    Ref<Transform> Bone;
    int Parent = -1;
    std::unique_ptr<btBoxShape> Shape;
    std::unique_ptr<btRigidBody> Body;
    // The body's pose in bone space (the box centre, scaled).
    btTransform Offset = btTransform::getIdentity();
    btVector3 Half{0, 0, 0};
    // The bone's scale in the world, as built.
    Vector3 Scale{1.0f};
    float Mass = 1.0f;
    btVector3 Inertia{0, 0, 0};
  };
  Ragdoll* Owner = nullptr;
  std::vector<Part> Parts;
  std::vector<std::unique_ptr<btTypedConstraint>> Joints;
  btDiscreteDynamicsWorld* World = nullptr;
  RagdollMode Mode = RagdollMode::Parked;
  bool JointsInWorld = false;
  // Seconds moving, and seconds every part has been slower than the sleep speeds.
  float Moving = 0.0f;
  float Quiet = 0.0f;
  // Distance from the root bone that holds every part box in any pose the joints allow.
  float Reach = 0.0f;
  // Where the parts wait while parked, away from the level and from other parked ragdolls.
  btVector3 ParkingSpot{0, 0, 0};
  // Each part's bone hangs right under its parent part's bone (poses compose part by part).
  bool Chained = false;
  // The root bone's world position as Cast last saw it, and the physics step it was taken at;
  // the part boxes' world poses and the box around them all, taken once a step when a cast
  // comes near.
  Vector3 SphereCentre{0.0f};
  uint64_t SphereStep = ~uint64_t{0};
  std::vector<btTransform> Boxes;
  btVector3 BoxesMin{0, 0, 0}, BoxesMax{0, 0, 0};
  uint64_t BoxesStep = ~uint64_t{0};
};

namespace {
std::vector<RagdollState*>& Built() {
  static std::vector<RagdollState*> list;
  return list;
}
std::vector<RagdollState*>& Moving() {
  static std::vector<RagdollState*> list;
  return list;
}

constexpr float kDegrees = 3.14159265358979f / 180.0f;
// How far the root bone may move between the steps Cast takes its position at (a sinking body).
constexpr float kSphereSlack = 0.1f;

// Physics steps taken, for the casts' once-a-step look at where each body is.
uint64_t& Steps() {
  static uint64_t steps = 0;
  return steps;
}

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

btVector3 NextParkingSpot() {
  // A grid far below the level, one cell per ragdoll, so parked parts never overlap anything.
  static int next = 0;
  const int cell = next++;
  return btVector3(static_cast<float>(cell % 64) * 8.0f, -5.0e4f, static_cast<float>(cell / 64) * 8.0f);
}

// The body does not move and nothing moves it: no mass, not simulated.
void MakeStatic(RagdollState::Part& p) {
  btRigidBody* body = p.Body.get();
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->setMassProps(0.0f, btVector3(0, 0, 0));
  body->updateInertiaTensor();
  body->forceActivationState(DISABLE_SIMULATION);
}

void MakeDynamic(RagdollState::Part& p, const btVector3& gravity) {
  btRigidBody* body = p.Body.get();
  body->setMassProps(p.Mass, p.Inertia);
  body->updateInertiaTensor();
  body->setGravity(gravity);
  body->forceActivationState(ACTIVE_TAG);
  body->setDeactivationTime(0.0f);
}

void RemoveJoints(RagdollState& s) {
  if (!s.JointsInWorld) return;
  for (auto& joint : s.Joints) s.World->removeConstraint(joint.get());
  s.JointsInWorld = false;
}

// The broadphase keeps pairs it was once allowed to make; after a change of mode the part's
// pairs are dropped and looked for again, through the filter, wherever the part now is.
void RefreshPairs(RagdollState& s) {
  btBroadphaseInterface* broadphase = s.World->getBroadphase();
  btDispatcher* dispatcher = s.World->getDispatcher();
  btOverlappingPairCache* pairs = broadphase->getOverlappingPairCache();
  for (auto& p : s.Parts) {
    btBroadphaseProxy* proxy = p.Body->getBroadphaseHandle();
    if (!proxy) continue;
    pairs->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    const btVector3 far(1e7f, 1e7f, 1e7f);
    broadphase->setAabb(proxy, far, far + btVector3(1, 1, 1), dispatcher);
    s.World->updateSingleAabb(p.Body.get());
  }
}

void PlaceAt(RagdollState::Part& p, const btTransform& pose) {
  btRigidBody* body = p.Body.get();
  body->setWorldTransform(pose);
  body->setInterpolationWorldTransform(pose);
}

void Unlist(RagdollState& s) { std::erase(Moving(), &s); }

// Moving to resting: the pose stays, the parts turn into obstacles.
void Rest(RagdollState& s) {
  if (s.Mode != RagdollMode::Moving) return;
  s.Mode = RagdollMode::Resting;
  Unlist(s);
  RemoveJoints(s);
  for (auto& p : s.Parts) MakeStatic(p);
  RefreshPairs(s);
}

void Detach(RagdollState& s) {
  if (s.World) {
    RemoveJoints(s);
    for (auto& part : s.Parts)
      if (part.Body) s.World->removeRigidBody(part.Body.get());
  }
  s.World = nullptr;
  s.Joints.clear();
  s.Parts.clear();
  s.Mode = RagdollMode::Parked;
  Unlist(s);
  std::erase(Built(), &s);
}

// Where the segment from + t (to - from), t in [0, 1], enters the box of half extents `half` at
// the origin; the entry's axis and side give the normal.
bool SegmentIntoBox(const btVector3& from, const btVector3& to, const btVector3& half, float& t,
                    btVector3& normal) {
  const btVector3 d = to - from;
  float enter = 0.0f, leave = 1.0f;
  int axis = -1;
  float side = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-9f) {
      if (from[i] < -half[i] || from[i] > half[i]) return false;
      continue;
    }
    float a = (-half[i] - from[i]) / d[i], b = (half[i] - from[i]) / d[i];
    float s = -1.0f;
    if (a > b) {
      std::swap(a, b);
      s = 1.0f;
    }
    if (a > enter) {
      enter = a;
      axis = i;
      side = s;
    }
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  t = enter;
  if (axis < 0) {
    // Starts inside.
    normal = d.length2() > 0.0f ? -d.normalized() : btVector3(0, 1, 0);
  } else {
    normal = btVector3(0, 0, 0);
    normal[axis] = side;
  }
  return true;
}

// The part boxes as the bones hold them now (composed down the parts where the bones hang right
// under each other) and the box around them all.
void PoseBoxes(RagdollState& s) {
  btVector3 scales[64];
  const size_t count = std::min<size_t>(s.Parts.size(), 64);
  btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
  for (size_t i = 0; i < count; ++i) {
    const RagdollState::Part& p = s.Parts[i];
    const Transform* bone = p.Bone.Get();
    btTransform pose = btTransform::getIdentity();
    if (bone && (i == 0 || !s.Chained)) {
      pose = BoneWorld(bone);
      scales[i] = ToBt(bone->LossyScale());
    } else if (bone) {
      const size_t parent = static_cast<size_t>(p.Parent);
      pose = s.Boxes[parent] * s.Parts[parent].Offset.inverse() *
             btTransform(ToBt(bone->LocalRotation()), scales[parent] * ToBt(bone->LocalPosition()));
      scales[i] = scales[parent] * ToBt(bone->LocalScale());
    }
    s.Boxes[i] = pose * p.Offset;
    btVector3 min, max;
    p.Shape->getAabb(s.Boxes[i], min, max);
    low.setMin(min);
    high.setMax(max);
  }
  s.BoxesMin = low;
  s.BoxesMax = high;
}
} // namespace

namespace RagdollWorld {

bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b, bool narrow) {
  (void)narrow;
  const bool partA = IsPart(a), partB = IsPart(b);
  if (partA && partB) {
    // Parts of two started ragdolls, at least one of them moving.
    const RagdollState* sa = StateOfObject(a);
    const RagdollState* sb = StateOfObject(b);
    if (sa == sb || sa->Mode == RagdollMode::Parked || sb->Mode == RagdollMode::Parked) return false;
    return sa->Mode == RagdollMode::Moving || sb->Mode == RagdollMode::Moving;
  }
  const btCollisionObject* part = partA ? a : b;
  const btCollisionObject* other = partA ? b : a;
  // Parked and resting parts keep no pairs with the level, so that pooled soldiers and the dead
  // cost the step nothing.
  if (StateOfObject(part)->Mode != RagdollMode::Moving) return false;
  if (PhysicsWorld::IsBodyObject(other)) return false;
  const auto* collider = static_cast<const Collider*>(other->getUserPointer());
  const ColliderState& cs = PhysicsWorld::StateOf(collider);
  if (cs.Trigger || cs.Attached) return false;
  return !Physics::GetIgnoreLayerCollision(StateOfObject(part)->Owner->Layer,
                                           collider->GetGameObject()->Layer);
}

void AfterStep(float dt) {
  ++Steps();
  std::vector<RagdollState*>& moving = Moving();
  for (size_t i = 0; i < moving.size();) {
    RagdollState* s = moving[i];
    const Ragdoll& r = *s->Owner;
    // Parents come first, so each bone is placed under its parent's new pose: in the world for
    // the root, and against the parent part's body for the others where the bones hang right
    // under each other (no walk up the hierarchy per bone).
    bool quiet = true;
    for (size_t k = 0; k < s->Parts.size(); ++k) {
      const RagdollState::Part& part = s->Parts[k];
      const btRigidBody* body = part.Body.get();
      if (body->getLinearVelocity().length2() > r.SleepSpeed * r.SleepSpeed ||
          body->getAngularVelocity().length2() > r.SleepSpin * r.SleepSpin)
        quiet = false;
      Transform* bone = part.Bone.Get();
      if (!bone) continue;
      const btTransform pose = body->getWorldTransform() * part.Offset.inverse();
      if (k == 0 || !s->Chained) {
        bone->SetPositionAndRotation(ToVec(pose.getOrigin()), glm::normalize(ToQuat(pose.getRotation())));
        continue;
      }
      const RagdollState::Part& parent = s->Parts[static_cast<size_t>(part.Parent)];
      const btTransform parentPose = parent.Body->getWorldTransform() * parent.Offset.inverse();
      const btTransform local = parentPose.inverseTimes(pose);
      bone->SetLocalPosition(ToVec(local.getOrigin()) / parent.Scale);
      bone->SetLocalRotation(glm::normalize(ToQuat(local.getRotation())));
    }
    s->Moving += dt;
    s->Quiet = quiet ? s->Quiet + dt : 0.0f;
    if ((s->Quiet >= r.SettleSeconds && s->Moving >= r.MinMovingSeconds) || s->Moving >= r.MaxMovingSeconds) {
      Rest(*s); // leaves the list
      continue;
    }
    ++i;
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
  s.ParkingSpot = NextParkingSpot();
  Built().push_back(&s);
  Moving().reserve(Built().size());
  s.Parts.resize(parts.size());
  // Each joint's distance from the root along the chain of bones: joints only turn, so no pose
  // takes a part further than that plus its own size.
  std::vector<float> chain(parts.size(), 0.0f);
  for (size_t i = 0; i < parts.size(); ++i) {
    const RagdollPartDesc& d = parts[i];
    RagdollState::Part& p = s.Parts[i];
    p.Bone = d.Bone;
    p.Parent = d.Parent;
    const Vector3 scale = glm::max(glm::abs(d.Bone->LossyScale()), Vector3(1e-3f));
    p.Scale = scale;
    const Vector3 half = glm::max(d.Size * scale * 0.5f, Vector3(0.01f));
    p.Half = ToBt(half);
    p.Shape = std::make_unique<btBoxShape>(p.Half);
    p.Offset = btTransform(btQuaternion::getIdentity(), ToBt(d.Center * scale));
    p.Mass = d.Mass > 0.0f ? d.Mass : 1.0f;
    p.Shape->calculateLocalInertia(p.Mass, p.Inertia);
    if (i > 0) {
      const size_t parent = static_cast<size_t>(d.Parent);
      // A little more for the give of the joints under load.
      chain[i] = chain[parent] + glm::distance(d.Bone->Position(), parts[parent].Bone->Position()) + 0.03f;
    }
    s.Reach = std::max(s.Reach, chain[i] + glm::length(d.Center * scale) + glm::length(half));
    btRigidBody::btRigidBodyConstructionInfo info(p.Mass, nullptr, p.Shape.get(), p.Inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), s.ParkingSpot);
    info.m_friction = 0.8f;
    // No rolling friction: boxes hardly roll, and it would add three solver rows per contact.
    info.m_rollingFriction = 0.0f;
    info.m_restitution = 0.05f;
    info.m_linearDamping = LinearDamping;
    info.m_angularDamping = AngularDamping;
    p.Body = std::make_unique<btRigidBody>(info);
    p.Body->setUserPointer(&s);
    p.Body->setUserIndex(RagdollWorld::PartTag);
    p.Body->setUserIndex2(static_cast<int>(i));
    // Boxes this small spin slowly enough to do without the gyroscopic term.
    p.Body->setFlags((p.Body->getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                     ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // Only a part flying faster than its own thickness per step is swept against the level.
    const float thinnest = std::min({half.x, half.y, half.z});
    p.Body->setCcdMotionThreshold(thinnest * 2.0f);
    p.Body->setCcdSweptSphereRadius(thinnest * 0.8f);
    // Added as a moving body (the scene integrates only bodies that were), then made static
    // until it is started.
    world->addRigidBody(p.Body.get());
    MakeStatic(p);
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
    constraint->setOverrideNumSolverIterations(JointIterations);
    s.Joints.push_back(std::move(constraint));
  }
  s.Chained = true;
  for (size_t i = 1; i < s.Parts.size(); ++i)
    if (s.Parts[i].Bone->Parent() != s.Parts[static_cast<size_t>(s.Parts[i].Parent)].Bone.Get())
      s.Chained = false;
  s.Boxes.resize(s.Parts.size());
  // Parked from the start: no pairs anywhere.
  RefreshPairs(s);
  return true;
}

void Ragdoll::Begin(const Vector3& velocity) {
  RagdollState& s = *_state;
  if (!s.World) return;
  const bool starting = s.Mode != RagdollMode::Moving;
  const btVector3 gravity = ToBt(Physics::Gravity());
  for (auto& p : s.Parts) {
    const Transform* bone = p.Bone.Get();
    btRigidBody* body = p.Body.get();
    if (starting) MakeDynamic(p, gravity);
    PlaceAt(p, bone ? BoneWorld(bone) * p.Offset : body->getWorldTransform());
    // The world inertia follows the pose the part starts in (pushes spin it by that).
    body->updateInertiaTensor();
    body->setLinearVelocity(ToBt(velocity));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setInterpolationLinearVelocity(ToBt(velocity));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body->setDamping(LinearDamping, AngularDamping);
    body->clearForces();
    body->activate(true);
  }
  s.Mode = RagdollMode::Moving;
  s.Moving = 0.0f;
  s.Quiet = 0.0f;
  if (starting) RefreshPairs(s);
  if (!s.JointsInWorld) {
    for (auto& joint : s.Joints) {
      joint->setOverrideNumSolverIterations(JointIterations);
      s.World->addConstraint(joint.get(), true);
    }
    s.JointsInWorld = true;
  }
  if (starting) Moving().push_back(&s);
}

void Ragdoll::SetPartVelocity(int part, const Vector3& velocity) {
  RagdollState& s = *_state;
  if (s.Mode != RagdollMode::Moving || part < 0 || part >= PartCount()) return;
  btRigidBody* body = s.Parts[static_cast<size_t>(part)].Body.get();
  body->setLinearVelocity(ToBt(velocity));
  body->setInterpolationLinearVelocity(ToBt(velocity));
}

void Ragdoll::AddImpulse(int part, const Vector3& impulse, const Vector3& point) {
  RagdollState& s = *_state;
  if (s.Mode != RagdollMode::Moving || part < 0 || part >= PartCount()) return;
  btRigidBody* body = s.Parts[static_cast<size_t>(part)].Body.get();
  body->activate(true);
  body->applyImpulse(ToBt(impulse), ToBt(point) - body->getCenterOfMassPosition());
  s.Quiet = 0.0f;
}

void Ragdoll::Freeze() { Rest(*_state); }

void Ragdoll::Park() {
  RagdollState& s = *_state;
  if (!s.World || s.Mode == RagdollMode::Parked) return;
  Unlist(s);
  RemoveJoints(s);
  s.Mode = RagdollMode::Parked;
  for (auto& p : s.Parts) {
    MakeStatic(p);
    PlaceAt(p, btTransform(btQuaternion::getIdentity(), s.ParkingSpot));
  }
  RefreshPairs(s);
}

bool Ragdoll::IsSimulating() const { return _state->Mode == RagdollMode::Moving; }
bool Ragdoll::IsAtRest() const { return _state->Mode != RagdollMode::Moving; }

float Ragdoll::Reach() const { return _state->Reach + kSphereSlack; }

std::uint64_t Ragdoll::StepCount() { return Steps(); }

bool Ragdoll::Cast(const Vector3& from, const Vector3& to, RagdollHit& hit) const {
  RagdollState& s = *_state;
  if (s.Parts.empty()) return false;
  const Transform* root = s.Parts.front().Bone.Get();
  if (!root) return false;
  // The whole body first: a sphere about the root bone, whose position is looked up once a step.
  if (s.SphereStep != Steps()) {
    s.SphereCentre = root->Position();
    s.SphereStep = Steps();
  }
  const Vector3 d = to - from;
  const float length2 = glm::dot(d, d);
  const float along =
      length2 > 0.0f ? std::clamp(glm::dot(s.SphereCentre - from, d) / length2, 0.0f, 1.0f) : 0.0f;
  const Vector3 nearest = from + d * along;
  const float reach = s.Reach + kSphereSlack;
  if (glm::dot(nearest - s.SphereCentre, nearest - s.SphereCentre) > reach * reach) return false;
  if (s.BoxesStep != Steps()) {
    PoseBoxes(s);
    s.BoxesStep = Steps();
  }
  // The box around all parts, then each part's own.
  {
    const btVector3 a = ToBt(from), b = ToBt(to);
    const btVector3 centre = (s.BoxesMin + s.BoxesMax) * 0.5f, half = (s.BoxesMax - s.BoxesMin) * 0.5f;
    float t = 0.0f;
    btVector3 normal;
    if (!SegmentIntoBox(a - centre, b - centre, half, t, normal)) return false;
  }
  bool found = false;
  for (size_t i = 0; i < s.Parts.size(); ++i) {
    const RagdollState::Part& p = s.Parts[i];
    const btTransform& box = s.Boxes[i];
    const btTransform inverse = box.inverse();
    float t = 0.0f;
    btVector3 normal;
    if (!SegmentIntoBox(inverse * ToBt(from), inverse * ToBt(to), p.Half, t, normal)) continue;
    if (found && t >= hit.Fraction) continue;
    found = true;
    hit.Part = static_cast<int>(i);
    hit.Fraction = t;
    hit.Point = from + d * t;
    hit.Normal = ToVec(box.getBasis() * normal);
  }
  return found;
}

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

int Ragdoll::SimulatingCount() { return static_cast<int>(Moving().size()); }

} // namespace Engine
