#pragma once
// A jointed body for a character's death: one rigid box per bone of a part hierarchy, held
// together by cone-twist or hinge joints with limits, simulated in the physics scene and written
// back to the bones after every step. The bodies are built once and parked between uses, so a
// ragdoll that is started again allocates nothing.
//
// Ragdoll parts meet static level colliders (whose layer the matrix does not keep from Layer) and
// the parts of other ragdolls; they never meet bodies (units, arrows in flight, the player's
// body), triggers or parts of their own ragdoll, report no contacts and are not seen by queries.
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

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

  // Takes the bones' current world poses and starts simulating, every part moving at `velocity`.
  void Begin(const Vector3& velocity);
  // Sets one part's velocity (after Begin: the motion the animation gave that bone).
  void SetPartVelocity(int part, const Vector3& velocity);
  // A push at a world point (mass-scaled change of velocity of that part, and its spin).
  void AddImpulse(int part, const Vector3& impulse, const Vector3& point);
  // Stops simulating; the bones keep the pose they have.
  void Freeze();
  bool IsSimulating() const;
  // All parts at rest (the physics scene put them to sleep) or frozen.
  bool IsAtRest() const;
  // World pose of a part's body as last simulated.
  Vector3 PartPosition(int part) const;
  Quaternion PartRotation(int part) const;
  Vector3 PartVelocity(int part) const;

  // Ragdolls simulating in the scene now.
  static int SimulatingCount();

private:
  std::unique_ptr<RagdollState> _state;
};

} // namespace Engine
