#pragma once
// A soldier's death as a ragdoll: the shared skeleton's hips, torso, head, arms and legs become a
// jointed body that starts from the animated pose and the soldier's movement, is pushed where the
// killing arrow struck (or away from a blast), carries the arrows stuck in the body, settles and
// sleeps. Built on the soldier's first frame (or first death) and kept with the pooled soldier; at
// most MaxSimulated ragdolls move at once, the oldest freezing in its pose when another starts.
// Arrows that reach a dead body stick in the part they strike (FirstStruck) and ride with it.
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/SurfaceMaterial.h"

#include <array>
#include <span>

namespace Engine {
class Transform;
}
namespace ViewHelpers {
class DestructibleElement;
}

namespace Views {

class SoldierRagdoll {
public:
  // The forearms are no parts of their own: they keep the bend the clip gave them and move with
  // the upper arms, which saves the step two bodies and two joints per body.
  static constexpr int PartCount = 9;
  enum Part { Hips, Torso, Head, ArmL, ArmR, LegL, ShinL, LegR, ShinR };
  // Ragdolls moving at once; starting one more freezes the oldest.
  static constexpr int MaxSimulated = 4;
  // Arrow momentum to ragdoll push: arrows weigh a game unit, soldiers 70 kg.
  static constexpr float ArrowPushScale = 2.5f;

  // Where an arrow's path first enters a dead body's part.
  struct Strike {
    Engine::Transform* Bone = nullptr;
    Engine::Vector3 Point{0.0f};
    Engine::Vector3 Normal{0.0f};
    // The surface of the hit zone nearest the part (flesh, or the armour's metal).
    Engine::SurfaceMaterial Material = Engine::SurfaceMaterial::Flesh;
    // Along the path, 0 at its start and 1 at its end.
    float Fraction = 1.0f;
  };

  SoldierRagdoll() = default;
  ~SoldierRagdoll();
  SoldierRagdoll(const SoldierRagdoll&) = delete;
  SoldierRagdoll& operator=(const SoldierRagdoll&) = delete;

  // Finds the skeleton below root and builds the bodies; false when the bones are missing.
  bool Build(Engine::Transform& root);
  // Notes where the bones are after this frame's animation (dt: the frame's time), so that a body
  // that falls starts with the motion its clip gave each part. Builds the bodies the first time.
  void Track(Engine::Transform& root, float dt);
  bool IsBuilt() const { return _ragdoll.IsBuilt(); }

  // Starts from the bones' current pose moving at `velocity`; reparents arrows stuck in `zones`
  // to the nearest part.
  void Begin(const Engine::Vector3& velocity, std::span<ViewHelpers::DestructibleElement* const> zones);
  // A push of `momentum` at a world point, given to the nearest part.
  void Push(const Engine::Vector3& point, const Engine::Vector3& momentum);
  // A blast at `centre`: every part is pushed away from it.
  void Blast(const Engine::Vector3& centre, float strength);
  // Stops moving and keeps the pose, lying as an obstacle for the others (a newer ragdoll over
  // the cap).
  void Freeze();
  // Stops for good and keeps the pose: the body sinks from here.
  void Sink();
  // Back to the pose the bones had before the ragdoll took them; stops simulating.
  void Restore();

  // Started and not yet restored (moving or frozen).
  bool IsEngaged() const { return _engaged; }
  bool IsSimulating() const { return _ragdoll.IsSimulating(); }
  bool IsAtRest() const { return _ragdoll.IsAtRest(); }
  Engine::Transform* Bone(Part part) const { return _ragdoll.PartBone(part); }
  int NearestPart(const Engine::Vector3& point) const;
  static int SimulatingCount();
  // The first part of any dead body (started and not yet restored) that the path from `from` to
  // `to` enters; false when it enters none.
  static bool FirstStruck(const Engine::Vector3& from, const Engine::Vector3& to, Strike& strike);

private:
  void Unlist();

  bool FindBones(Engine::Transform& root);

  Engine::Ragdoll _ragdoll;
  bool _engaged = false;
  std::array<Engine::Ref<Engine::Transform>, PartCount> _bones{};
  bool _bonesFound = false;
  // The pose after the last two frames' animation, kept cheaply as the bones' local poses and the
  // world pose of the skeleton's parent, and the last frame's time.
  struct TrackedPose {
    Engine::Vector3 RootPosition{0.0f};
    Engine::Quaternion RootRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Vector3 RootScale{1.0f};
    std::array<Engine::Vector3, PartCount> Positions{};
    std::array<Engine::Quaternion, PartCount> Rotations{};
    std::array<Engine::Vector3, PartCount> Scales{};
  };
  // The bones' world positions in a tracked pose.
  void WorldPositions(const TrackedPose& pose, std::array<Engine::Vector3, PartCount>& out) const;
  TrackedPose _last{}, _previous{};
  // Each part's bone hangs right under its parent part's bone (so poses compose part by part).
  bool _chained = false;
  float _lastDt = 0.0f;
  int _tracked = 0;
  std::array<Engine::Vector3, PartCount> _restPositions{};
  std::array<Engine::Quaternion, PartCount> _restRotations{};
  std::array<Engine::SurfaceMaterial, PartCount> _materials{};
};

} // namespace Views
