#pragma once
// A jointed body for a character's death: one rigid box per bone of a part hierarchy, held
// together by cone-twist or hinge joints with limits, simulated in the physics scene and written
// back to the bones after every step. The bodies are built once and parked between uses, so a
// ragdoll that is started again allocates nothing.
//
// A started ragdoll moves until it settles (every part slower than the sleep speeds for
// SettleSeconds) or is frozen; then it rests where it lies, an immovable obstacle for the ragdolls
// still moving, and costs the step nothing more. Parked and resting parts are static to the
// physics scene, parked ones far away from the level.
//
// Moving parts meet static level colliders (whose layer the matrix does not keep from Layer) and
// the parts of other started ragdolls; they never meet bodies (units, arrows in flight, the
// player's body), triggers or parts of their own ragdoll, report no contacts and are not seen by
// queries. Arrows find the parts with Cast, against the boxes as the bones hold them now.
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

class Transform;

enum class RagdollJoint { ConeTwist, Hinge };

// One part: the bone it drives, its box in bone space and its joint to its parent part. Angles in
// degrees; axes in the parent bone's space at the part's origin, where the joint sits. A joint
// rests in the bind pose, where the bone is unrotated against its parent and sits at its current
// local position.
struct RagdollPartDesc {
  Transform* Bone = nullptr;
  // Index of the part it hangs from (an earlier entry); -1 for the root part.
  int Parent = -1;
  Vector3 Center{0.0f};
  Vector3 Size{0.1f};
  float Mass = 1.0f;
  RagdollJoint Joint = RagdollJoint::ConeTwist;
  // ConeTwist: the twist axis (along the limb); Hinge: the axis it turns about.
  Vector3 Axis{0.0f, 1.0f, 0.0f};
  // ConeTwist: half-angles of the swing cone and of the twist.
  float Swing1 = 30.0f;
  float Swing2 = 30.0f;
  float Twist = 20.0f;
  // Hinge: turning range about Axis (right-hand rule).
  float HingeLow = 0.0f;
  float HingeHigh = 90.0f;
};

// Where a segment first enters one of a ragdoll's part boxes.
struct RagdollHit {
  int Part = -1;
  // Along the segment, 0 at its start and 1 at its end.
  float Fraction = 1.0f;
  Vector3 Point{0.0f};
  // The box face's outward normal at the point (against the segment when it starts inside).
  Vector3 Normal{0.0f};
};

struct RagdollState;

class Ragdoll {
public:
  Ragdoll();
  ~Ragdoll();
  Ragdoll(const Ragdoll&) = delete;
  Ragdoll& operator=(const Ragdoll&) = delete;

  // Builds the bodies and joints (parked) from the bones' current poses; false, with a log error,
  // when a part names no bone or a parent that does not come before it. Once per ragdoll.
  bool Build(std::span<const RagdollPartDesc> parts);
  bool IsBuilt() const;
  int PartCount() const;
  Transform* PartBone(int part) const;

  // Layer used against the collision matrix when meeting level colliders.
  int Layer = 0;
  // Linear and angular damping of every part (per second).
  float LinearDamping = 0.05f;
  float AngularDamping = 0.6f;
  // A ragdoll that has moved for MinMovingSeconds and whose parts all stayed under these speeds
  // (m/s, rad/s) for SettleSeconds comes to rest; one still moving after MaxMovingSeconds rests
  // wherever it is.
  float SleepSpeed = 0.25f;
  float SleepSpin = 0.8f;
  float SettleSeconds = 0.3f;
  float MinMovingSeconds = 1.0f;
  float MaxMovingSeconds = 3.0f;
  // Solver passes the joints get per step (contacts keep the scene's own).
  int JointIterations = 6;

  // Takes the bones' current world poses and starts simulating, every part moving at `velocity`.
  void Begin(const Vector3& velocity);
  // Sets one part's velocity (after Begin: the motion the animation gave that bone).
  void SetPartVelocity(int part, const Vector3& velocity);
  // A push at a world point (mass-scaled change of velocity of that part, and its spin).
  void AddImpulse(int part, const Vector3& impulse, const Vector3& point);
  // Stops moving; the bones keep the pose they have, and the parts stay where they are as an
  // obstacle for the ragdolls still moving.
  void Freeze();
  // Stops and parks the parts away from the level (the bones keep their pose); Begin starts again.
  void Park();
  // Moving (started, and neither settled nor frozen).
  bool IsSimulating() const;
  // Not moving: settled, frozen, parked or never started.
  bool IsAtRest() const;
  // The first part box the segment enters, the boxes posed by the bones as they are now; false
  // when it enters none. Any ragdoll that was built can be cast at, whatever its state.
  bool Cast(const Vector3& from, const Vector3& to, RagdollHit& hit) const;
  // Radius about the root bone of the sphere Cast looks at first: every part lies inside it.
  float Reach() const;
  // Physics steps taken; Cast places each body's sphere once a step.
  static std::uint64_t StepCount();
  // World pose of a part's body as last simulated.
  Vector3 PartPosition(int part) const;
  Quaternion PartRotation(int part) const;
  Vector3 PartVelocity(int part) const;

  // Ragdolls moving in the scene now.
  static int SimulatingCount();

private:
  std::unique_ptr<RagdollState> _state;
};

} // namespace Engine
