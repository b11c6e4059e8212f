#include "game/views/SoldierRagdoll.h"

#include "game/world/DestructibleElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Views {

namespace {
using Engine::RagdollJoint;
using Engine::Vector3;

struct PartShape {
  const char* Bone;
  int Parent;
  Vector3 Center;
  Vector3 Size; // x and z grow with the body's bulk
  float Mass;
  RagdollJoint Joint;
  Vector3 Axis;
  float A, B, C; // cone: swing1, swing2, twist; hinge: low, high
};

// The artgen skeleton: boxes around each bone's mesh, joints at the bone origins. Knees bend the
// shin backwards (positive about +X). An arm weighs what the upper arm and the forearm weigh.
constexpr PartShape Shapes[SoldierRagdoll::PartCount] = {
    {"Hips", -1, {0, 0, 0}, {0.34f, 0.16f, 0.2f}, 11, RagdollJoint::ConeTwist, {0, 1, 0}, 0, 0, 0},
    {"Torso", 0, {0, 0.27f, 0}, {0.38f, 0.5f, 0.22f}, 20, RagdollJoint::ConeTwist, {0, 1, 0}, 35, 35, 25},
    {"Head", 1, {0, 0.14f, 0}, {0.22f, 0.26f, 0.23f}, 5, RagdollJoint::ConeTwist, {0, 1, 0}, 40, 40, 50},
    {"ArmL", 1, {0, -0.14f, 0}, {0.1f, 0.3f, 0.11f}, 4.5f, RagdollJoint::ConeTwist, {0, -1, 0}, 75, 75, 40},
    {"ArmR", 1, {0, -0.14f, 0}, {0.1f, 0.3f, 0.11f}, 4.5f, RagdollJoint::ConeTwist, {0, -1, 0}, 75, 75, 40},
    {"LegL", 0, {0, -0.2f, 0}, {0.13f, 0.42f, 0.14f}, 8, RagdollJoint::ConeTwist, {0, -1, 0}, 55, 55, 15},
    {"ShinL", 5, {0, -0.22f, 0}, {0.11f, 0.44f, 0.12f}, 5, RagdollJoint::Hinge, {1, 0, 0}, -5, 140, 0},
    {"LegR", 0, {0, -0.2f, 0}, {0.13f, 0.42f, 0.14f}, 8, RagdollJoint::ConeTwist, {0, -1, 0}, 55, 55, 15},
    {"ShinR", 7, {0, -0.22f, 0}, {0.11f, 0.44f, 0.12f}, 5, RagdollJoint::Hinge, {1, 0, 0}, -5, 140, 0},
};

constexpr char AnchorName[] = "ArrowAnchor";

// Soldier ragdolls started as moving, oldest first (those that settled are dropped as the next
// one starts).
std::vector<SoldierRagdoll*>& Active() {
  static std::vector<SoldierRagdoll*> list = [] {
    std::vector<SoldierRagdoll*> v;
    v.reserve(SoldierRagdoll::MaxSimulated + 1);
    return v;
  }();
  return list;
}

// Dead bodies (started and not yet restored): what arrows in flight may strike.
std::vector<SoldierRagdoll*>& Engaged() {
  static std::vector<SoldierRagdoll*> list = [] {
    std::vector<SoldierRagdoll*> v;
    v.reserve(64);
    return v;
  }();
  return list;
}

// Each dead body's sphere (about its root bone, as Ragdoll::Cast first looks at it), placed once a
// physics step and packed side by side: an arrow's path is held against all of them in one sweep
// through memory, and only a body it may reach is cast at part by part.
struct BodySphere {
  Vector3 Centre{0.0f};
  // Below 0 for a body without bones, which no path reaches.
  float Radius = -1.0f;
};
// How far a body may have moved between its sphere being placed here and in Cast (a sinking body
// between two steps): the sweep keeps every body Cast could find.
constexpr float SphereMargin = 0.5f;

struct EngagedSpheres {
  std::vector<BodySphere> List;
  std::uint64_t Step = 0;
  // Set when a body is engaged or let go; the list is placed afresh at the next sweep.
  bool Stale = true;
};

EngagedSpheres& Spheres() {
  static EngagedSpheres spheres = [] {
    EngagedSpheres s;
    s.List.reserve(64);
    return s;
  }();
  return spheres;
}

void DropSettled() {
  std::erase_if(Active(), [](const SoldierRagdoll* r) { return !r->IsSimulating(); });
}

Engine::Transform* FindBone(Engine::Transform& root, const char* name) {
  if (root.GetGameObject()->Name == name) return &root;
  for (Engine::Transform* child : root.Children())
    if (Engine::Transform* found = FindBone(*child, name)) return found;
  return nullptr;
}
} // namespace

SoldierRagdoll::~SoldierRagdoll() {
  Unlist();
  std::erase(Engaged(), this);
  Spheres().Stale = true;
}

bool SoldierRagdoll::FindBones(Engine::Transform& root) {
  if (_bonesFound) return true;
  Engine::Transform* hips = FindBone(root, "Hips");
  if (!hips) return false;
  for (int i = 0; i < PartCount; ++i) {
    Engine::Transform* bone = FindBone(*hips, Shapes[i].Bone);
    if (!bone) return false;
    _bones[static_cast<size_t>(i)] = bone;
  }
  _bonesFound = true;
  _chained = true;
  for (int i = 1; i < PartCount; ++i)
    if (_bones[static_cast<size_t>(i)]->Parent() != _bones[static_cast<size_t>(Shapes[i].Parent)].Get())
      _chained = false;
  return true;
}

void SoldierRagdoll::WorldPositions(const TrackedPose& pose, std::array<Vector3, PartCount>& out) const {
  if (!_chained) {
    out = pose.Positions;
    return;
  }
  std::array<Engine::Quaternion, PartCount> rotations{};
  std::array<Vector3, PartCount> scales{};
  for (size_t i = 0; i < PartCount; ++i) {
    const int parent = Shapes[i].Parent;
    const Vector3 at = parent < 0 ? pose.RootPosition : out[static_cast<size_t>(parent)];
    const Engine::Quaternion turn = parent < 0 ? pose.RootRotation : rotations[static_cast<size_t>(parent)];
    const Vector3 scale = parent < 0 ? pose.RootScale : scales[static_cast<size_t>(parent)];
    out[i] = at + turn * (scale * pose.Positions[i]);
    rotations[i] = turn * pose.Rotations[i];
    scales[i] = scale * pose.Scales[i];
  }
}

void SoldierRagdoll::Track(Engine::Transform& root, float dt) {
  if (_engaged || !FindBones(root)) return;
  // The bodies are made with the soldier, on its first frame, so that no death allocates.
  if (!_ragdoll.IsBuilt() && !Build(root)) return;
  _previous = _last;
  // Local poses only, and the skeleton's parent once: no walk up the hierarchy per bone.
  if (_chained) {
    const Engine::Transform* parent = _bones[Hips]->Parent();
    _last.RootPosition = parent ? parent->Position() : Vector3(0.0f);
    _last.RootRotation = parent ? parent->Rotation() : Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    _last.RootScale = parent ? parent->LossyScale() : Vector3(1.0f);
  }
  for (int i = 0; i < PartCount; ++i)
    if (Engine::Transform* bone = _bones[static_cast<size_t>(i)].Get()) {
      const size_t k = static_cast<size_t>(i);
      if (_chained) {
        _last.Positions[k] = bone->LocalPosition();
        _last.Rotations[k] = bone->LocalRotation();
        _last.Scales[k] = bone->LocalScale();
      } else {
        _last.Positions[k] = bone->Position();
      }
    }
  _lastDt = dt;
  if (_tracked < 2) ++_tracked;
}

bool SoldierRagdoll::Build(Engine::Transform& root) {
  if (_ragdoll.IsBuilt()) return true;
  if (!FindBones(root)) return false;
  std::array<Engine::RagdollPartDesc, PartCount> parts{};
  float bulk = 1.0f;
  for (int i = 0; i < PartCount; ++i) {
    const PartShape& s = Shapes[i];
    Engine::Transform* bone = _bones[static_cast<size_t>(i)].Get();
    if (!bone) return false;
    if (i == ArmL) bulk = std::max(0.5f, std::abs(bone->LocalPosition().x) / 0.25f);
    Engine::RagdollPartDesc& d = parts[static_cast<size_t>(i)];
    d.Bone = bone;
    d.Parent = s.Parent;
    d.Center = s.Center;
    d.Mass = s.Mass;
    d.Joint = s.Joint;
    d.Axis = s.Axis;
    if (s.Joint == RagdollJoint::Hinge) {
      d.HingeLow = s.A;
      d.HingeHigh = s.B;
    } else {
      d.Swing1 = s.A;
      d.Swing2 = s.B;
      d.Twist = s.C;
    }
  }
  // The arms are found before their sizes are needed only for the bulk; apply it now.
  for (int i = 0; i < PartCount; ++i) {
    const Vector3 size = Shapes[i].Size;
    parts[static_cast<size_t>(i)].Size = Vector3(size.x * bulk, size.y, size.z * bulk);
    parts[static_cast<size_t>(i)].Mass = Shapes[i].Mass * bulk;
  }
  static const int layer = [] {
    const int l = Engine::Layers::NameToLayer("Ragdoll");
    return l >= 0 ? l : 0;
  }();
  _ragdoll.Layer = layer;
  return _ragdoll.Build(parts);
}

void SoldierRagdoll::Begin(const Vector3& velocity,
                           std::span<ViewHelpers::DestructibleElement* const> zones) {
  if (!_ragdoll.IsBuilt()) return;
  if (!_engaged) {
    for (int i = 0; i < PartCount; ++i) {
      Engine::Transform* bone = _ragdoll.PartBone(i);
      _restPositions[static_cast<size_t>(i)] = bone->LocalPosition();
      _restRotations[static_cast<size_t>(i)] = bone->LocalRotation();
    }
    Engaged().push_back(this);
    Spheres().Stale = true;
  }
  _engaged = true;
  // Each part is made of what the nearest hit zone was.
  for (int i = 0; i < PartCount; ++i) {
    const Vector3 at = _ragdoll.PartBone(i)->Position();
    float best = 1e30f;
    _materials[static_cast<size_t>(i)] = Engine::SurfaceMaterial::Flesh;
    for (ViewHelpers::DestructibleElement* zone : zones) {
      const Engine::Collider* collider = zone ? zone->GetComponent<Engine::Collider>() : nullptr;
      if (!collider) continue;
      const float d = glm::distance(zone->GetTransform()->Position(), at);
      if (d < best) {
        best = d;
        _materials[static_cast<size_t>(i)] = collider->Material;
      }
    }
  }
  // Stuck arrows ride on the part nearest to them from now on.
  std::array<Engine::Transform*, 32> anchors{};
  size_t count = 0;
  for (ViewHelpers::DestructibleElement* zone : zones) {
    if (!zone) continue;
    for (Engine::Transform* child : zone->GetTransform()->Children())
      if (count < anchors.size() && child->GetGameObject()->Name == AnchorName) anchors[count++] = child;
  }
  for (size_t i = 0; i < count; ++i) {
    const int part = NearestPart(anchors[i]->Position());
    if (Engine::Transform* bone = _ragdoll.PartBone(part)) anchors[i]->SetParent(bone, true);
  }
  if (!_ragdoll.IsSimulating()) {
    DropSettled();
    auto& active = Active();
    while (static_cast<int>(active.size()) >= MaxSimulated) active.front()->Freeze();
    active.push_back(this);
  }
  _ragdoll.Begin(velocity);
  // Each part moves on as the clip moved its bone over the last frame (the soldier's walk
  // included), when two frames were seen.
  if (_tracked >= 2 && _lastDt > 1e-5f) {
    std::array<Vector3, PartCount> last{}, previous{};
    WorldPositions(_last, last);
    WorldPositions(_previous, previous);
    for (int i = 0; i < PartCount; ++i) {
      const Vector3 v = (last[static_cast<size_t>(i)] - previous[static_cast<size_t>(i)]) / _lastDt;
      // A bone that jumped (a teleport, a reused soldier's first frame) gives no motion.
      if (glm::length(v) < 12.0f) _ragdoll.SetPartVelocity(i, v);
    }
  }
  _tracked = 0;
  Engine::RunStats::Add("ragdolls");
}

int SoldierRagdoll::NearestPart(const Vector3& point) const {
  int best = Torso;
  float bestDistance = 1e30f;
  for (int i = 0; i < _ragdoll.PartCount(); ++i) {
    const float d = glm::distance(_ragdoll.PartPosition(i), point);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void SoldierRagdoll::Push(const Vector3& point, const Vector3& momentum) {
  if (!_ragdoll.IsSimulating()) return;
  const Vector3 impulse = momentum * ArrowPushScale;
  const int part = NearestPart(point);
  // Most of the push goes where the arrow struck; the rest carries the body along with it.
  _ragdoll.AddImpulse(part, impulse * 0.6f, point);
  _ragdoll.AddImpulse(Hips, impulse * 0.25f, _ragdoll.PartPosition(Hips));
  _ragdoll.AddImpulse(Torso, impulse * 0.15f, _ragdoll.PartPosition(Torso));
}

void SoldierRagdoll::Blast(const Vector3& centre, float strength) {
  if (!_ragdoll.IsSimulating()) return;
  for (int i = 0; i < PartCount; ++i) {
    const Vector3 at = _ragdoll.PartPosition(i);
    Vector3 away = at - centre;
    away.y = std::max(away.y, 0.0f) + 0.6f * glm::length(away);
    const float length = glm::length(away);
    if (length < 1e-4f) continue;
    _ragdoll.AddImpulse(i, away / length * (strength * Shapes[i].Mass / 70.0f), at);
  }
}

void SoldierRagdoll::Freeze() {
  Unlist();
  _ragdoll.Freeze();
}

void SoldierRagdoll::Sink() {
  Unlist();
  _ragdoll.Park();
}

void SoldierRagdoll::Restore() {
  Sink();
  if (!_engaged) return;
  _engaged = false;
  std::erase(Engaged(), this);
  Spheres().Stale = true;
  _tracked = 0;
  for (int i = 0; i < _ragdoll.PartCount(); ++i)
    if (Engine::Transform* bone = _ragdoll.PartBone(i)) {
      bone->SetLocalPosition(_restPositions[static_cast<size_t>(i)]);
      bone->SetLocalRotation(_restRotations[static_cast<size_t>(i)]);
    }
}

void SoldierRagdoll::Unlist() { std::erase(Active(), this); }

int SoldierRagdoll::SimulatingCount() {
  DropSettled();
  return static_cast<int>(Active().size());
}

bool SoldierRagdoll::FirstStruck(const Vector3& from, const Vector3& to, Strike& strike) {
  const std::vector<SoldierRagdoll*>& bodies = Engaged();
  EngagedSpheres& spheres = Spheres();
  if (spheres.Stale || spheres.Step != Engine::Ragdoll::StepCount()) {
    spheres.List.resize(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
      const Engine::Ragdoll& ragdoll = bodies[i]->_ragdoll;
      const Engine::Transform* root = ragdoll.PartCount() > 0 ? ragdoll.PartBone(0) : nullptr;
      spheres.List[i] = root ? BodySphere{root->Position(), ragdoll.Reach() + SphereMargin} : BodySphere{};
    }
    spheres.Step = Engine::Ragdoll::StepCount();
    spheres.Stale = false;
  }
  const Vector3 d = to - from;
  const float length2 = glm::dot(d, d);
  bool found = false;
  for (size_t i = 0; i < bodies.size(); ++i) {
    const BodySphere& sphere = spheres.List[i];
    const float along =
        length2 > 0.0f ? std::clamp(glm::dot(sphere.Centre - from, d) / length2, 0.0f, 1.0f) : 0.0f;
    const Vector3 off = from + d * along - sphere.Centre;
    if (sphere.Radius < 0.0f || glm::dot(off, off) > sphere.Radius * sphere.Radius) continue;
    const SoldierRagdoll* body = bodies[i];
    Engine::RagdollHit hit;
    if (!body->_ragdoll.Cast(from, to, hit) || (found && hit.Fraction >= strike.Fraction)) continue;
    found = true;
    strike.Bone = body->_ragdoll.PartBone(hit.Part);
    strike.Point = hit.Point;
    strike.Normal = hit.Normal;
    strike.Material = body->_materials[static_cast<size_t>(hit.Part)];
    strike.Fraction = hit.Fraction;
  }
  return found;
}

} // namespace Views
