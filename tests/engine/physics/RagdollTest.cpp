// Ragdolls in the physics scene: a jointed body falls onto the level and comes to rest with its
// joints holding, stays out of ray casts and of other bodies' way, answers the layer matrix, and
// starts again from wherever its bones are.
#include "PhysicsFixture.h"

#include "engine/physics/Ragdoll.h"

#include <glm/geometric.hpp>

#include <array>

namespace Tests {
namespace {

using Engine::Vector3;

class RagdollTest : public PhysicsTest {
protected:
  // Two bones: an upper one at `at` and a lower one half a metre under it, a hinge about +X.
  void MakeLimb(const Vector3& at, float low = -5.0f, float high = 120.0f) {
    Upper = Spawn("Upper", at)->GetTransform();
    Lower = Spawn("Lower", at + Vector3(0, -0.5f, 0), Upper)->GetTransform();
    Lower->SetLocalPosition(Vector3(0, -0.5f, 0));
    std::array<Engine::RagdollPartDesc, 2> parts{};
    parts[0].Bone = Upper;
    parts[0].Center = Vector3(0, -0.25f, 0);
    parts[0].Size = Vector3(0.2f, 0.5f, 0.2f);
    parts[0].Mass = 5.0f;
    parts[1].Bone = Lower;
    parts[1].Parent = 0;
    parts[1].Center = Vector3(0, -0.25f, 0);
    parts[1].Size = Vector3(0.15f, 0.5f, 0.15f);
    parts[1].Mass = 3.0f;
    parts[1].Joint = Engine::RagdollJoint::Hinge;
    parts[1].Axis = Vector3(1, 0, 0);
    parts[1].HingeLow = low;
    parts[1].HingeHigh = high;
    ASSERT_TRUE(Limb.Build(parts));
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Physics::Simulate(0.02f);
  }

  Engine::Transform* Upper = nullptr;
  Engine::Transform* Lower = nullptr;
  Engine::Ragdoll Limb;
};

TEST_F(RagdollTest, FallsOntoTheLevelAndComesToRestWithItsJointHolding) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  MakeLimb({0, 2, 0});
  Limb.Begin(Vector3(0.0f));
  Limb.AddImpulse(1, Vector3(0, 0, 4), Limb.PartPosition(1));
  EXPECT_TRUE(Limb.IsSimulating());
  Steps(400);
  EXPECT_TRUE(Limb.IsAtRest());
  // On the ground, not in it, and the bones moved with the bodies.
  for (int part = 0; part < 2; ++part) EXPECT_GT(Limb.PartPosition(part).y, 0.0f);
  EXPECT_LT(Upper->Position().y, 0.5f);
  EXPECT_NEAR(glm::distance(Lower->Position(), Upper->TransformPoint(Vector3(0, -0.5f, 0))), 0.0f, 0.03f);
}

TEST_F(RagdollTest, RaysAndBodiesPassThroughItButItLiesOnTheLevel) {
  Engine::BoxCollider* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  MakeLimb({0, 0.8f, 0});
  Limb.Begin(Vector3(0.0f));
  Steps(150);
  const Vector3 resting = Limb.PartPosition(0);
  Engine::RaycastHit hit;
  ASSERT_TRUE(Engine::Physics::Raycast(resting + Vector3(0, 3, 0), Vector3(0, -1, 0), hit, 10.0f));
  EXPECT_EQ(hit.Collider, ground);
  // A ball dropped on the limb falls through it to the ground.
  Engine::SphereCollider* ball = Sphere("Ball", resting + Vector3(0, 1.5f, 0), 0.1f);
  Body(ball, 1.0f);
  Steps(100);
  EXPECT_NEAR(ball->GetTransform()->Position().y, 0.1f, 0.03f);
}

TEST_F(RagdollTest, AGroundOnALayerTheMatrixKeepsAwayIsFallenThrough) {
  Engine::BoxCollider* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  ground->GetGameObject()->Layer = 12;
  Engine::Physics::IgnoreLayerCollision(13, 12, true);
  MakeLimb({0, 1, 0});
  Limb.Layer = 13;
  Limb.Begin(Vector3(0.0f));
  Steps(60);
  EXPECT_LT(Limb.PartPosition(0).y, -1.0f);
  Engine::Physics::IgnoreLayerCollision(13, 12, false);
}

TEST_F(RagdollTest, AFrozenRagdollKeepsItsPoseAndStartsAgainFromItsBones) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  MakeLimb({0, 2, 0});
  Limb.Begin(Vector3(1, 0, 0));
  Steps(20);
  Limb.Freeze();
  EXPECT_FALSE(Limb.IsSimulating());
  const Vector3 frozen = Upper->Position();
  Steps(50);
  EXPECT_EQ(Upper->Position(), frozen);
  EXPECT_EQ(Engine::Ragdoll::SimulatingCount(), 0);
  // Moved by hand elsewhere and started again: it falls from there.
  Upper->SetPosition(Vector3(5, 3, 0));
  Upper->SetRotation(Engine::Quaternion(1, 0, 0, 0));
  Lower->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
  Limb.Begin(Vector3(0.0f));
  EXPECT_NEAR(glm::distance(Limb.PartPosition(0), Vector3(5, 2.75f, 0)), 0.0f, 1e-3f);
  Steps(200);
  EXPECT_NEAR(Limb.PartPosition(0).x, 5.0f, 1.0f);
  EXPECT_LT(Limb.PartPosition(0).y, 0.5f);
  EXPECT_GT(Limb.PartPosition(0).y, 0.0f);
}

TEST_F(RagdollTest, AHingeTurnsOnlyWithinItsRangeAboutItsAxis) {
  // Hung in the air with its upper part held still, the lower part is swung both ways.
  for (float push : {3.0f, -3.0f}) {
    SCOPED_TRACE(push);
    Engine::Ragdoll limb;
    Engine::Transform* upper = Spawn("U", {0, 5, 0})->GetTransform();
    Engine::Transform* lower = Spawn("L", {0, 4.5f, 0}, upper)->GetTransform();
    lower->SetLocalPosition(Vector3(0, -0.5f, 0));
    std::array<Engine::RagdollPartDesc, 2> parts{};
    parts[0] = {upper, -1, Vector3(0, -0.25f, 0), Vector3(0.2f, 0.5f, 0.2f), 1000.0f};
    parts[1] = {lower,
                0,
                Vector3(0, -0.25f, 0),
                Vector3(0.15f, 0.5f, 0.15f),
                1.0f,
                Engine::RagdollJoint::Hinge,
                Vector3(1, 0, 0)};
    parts[1].HingeLow = 0.0f;
    parts[1].HingeHigh = 60.0f;
    ASSERT_TRUE(limb.Build(parts));
    limb.Begin(Vector3(0.0f));
    // Pushing the lower end towards -Z turns it positively about +X (right-hand rule).
    limb.AddImpulse(1, Vector3(0, 0, -push), limb.PartPosition(1) + Vector3(0, -0.25f, 0));
    float most = 0.0f, last = 0.0f;
    for (int i = 0; i < 30; ++i) {
      Steps(1);
      const Vector3 down = limb.PartRotation(1) * Vector3(0, -1, 0);
      // Positive about +X swings -Y towards -Z.
      const float angle = glm::degrees(std::atan2(-down.z, -down.y));
      most = push > 0.0f ? std::max(most, angle) : std::min(most, angle);
      last = angle;
    }
    if (push > 0.0f) {
      EXPECT_GT(most, 20.0f);
      EXPECT_LT(most, 75.0f);
    } else {
      // The limit is enforced over a few steps: a brief overshoot, then back inside the range.
      EXPECT_GT(most, -20.0f);
      EXPECT_GT(last, -6.0f);
    }
  }
}

} // namespace
} // namespace Tests
