// Flight by the drag rule, forces and impulses, kinematic bodies, switching between kinematic and
// free fall, and bodies that follow their objects.
#include "PhysicsFixture.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RunStats.h"
#include "engine/core/Time.h"

#include <cmath>

namespace Tests {
namespace {

using Engine::Vector3;

class RigidbodyTest : public PhysicsTest {};

// Repeats the engine's integration by hand and compares after each of 250 steps (5 s), so a change
// in the flight rule shows at the step where the paths part.
TEST_F(RigidbodyTest, FlightWithDragFollowsHandSteppedPrediction) {
  Engine::SphereCollider* arrow = Sphere("Arrow", {0, 1, 0}, 0.05f);
  Engine::Rigidbody* body = Body(arrow, 1.0f);
  body->Drag = 0.5f;
  const Vector3 impulse(3.0f, 18.0f, 25.0f);
  body->AddForce(impulse, Engine::ForceMode::Impulse);
  EXPECT_EQ(body->Velocity, impulse); // mass 1: the impulse is the velocity, exactly

  const float dt = Engine::Time::FixedDeltaTime();
  const Vector3 g = Engine::Physics::Gravity();
  EXPECT_EQ(g, Vector3(0.0f, -9.81f, 0.0f));
  Vector3 v = impulse, p(0, 1, 0);
  for (int step = 1; step <= 250; ++step) {
    // Gravity and drag both use the velocity from the start of the step, and the position below
    // then uses the new one. In the first step v.y goes from 18 to 18 - 0.1962 - 0.18 = 17.6238
    // and p.y from 1 to about 1.3525. Swapping the two updates would give another path. The
    // sideways speed only shrinks by 1 % a step, so normalize does not meet a zero vector.
    v = v + g * dt - glm::length(v) * body->Drag * dt * glm::normalize(v);
    p = p + v * dt;
    StepPhysics(1);
    ASSERT_NEAR(glm::distance(PositionOf(arrow), p), 0.0f, 1e-3f) << "step " << step;
    ASSERT_NEAR(glm::distance(body->Velocity, v), 0.0f, 1e-3f) << "step " << step;
  }
  EXPECT_LT(p.y, -20.0f); // the flight went well past its top and down again
}

TEST_F(RigidbodyTest, DragNeverReversesTheVelocity) {
  Engine::Rigidbody* body = Body(Sphere("Ball", {0, 0, 0}, 0.1f));
  body->UseGravity = false;
  // The factor would be 1 - 100 * 0.02 = -1, which without the clamp would send the ball back at
  // 10 m/s.
  body->Drag = 100.0f; // 1 - drag*dt < 0: the factor is clamped at zero
  body->Velocity = {0, 0, 10};
  StepPhysics(1);
  EXPECT_EQ(body->Velocity, Vector3(0.0f));
}

// One row of the force mode test: the same input under each mode, with the velocity it should
// leave.
struct ForceCase {
  const char* Name;
  Engine::ForceMode Mode;
  float Mass;
  bool Immediate;        // the velocity changes before the step
  Vector3 ExpectedDelta; // for an input of (0, 0, 10), after one 0.02 s step
};
// Lets GoogleTest print the case name when a test fails.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.Name; }

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

// Looks at the velocity three times: right after the call, after one step, and after a second step
// in which nothing may be added. Gravity is off, so the force is the only cause of motion.
TEST_P(ForceModeTest, ChangesVelocityByModeAndMass) {
  const ForceCase& c = GetParam();
  Engine::Rigidbody* body = Body(Sphere("Ball", {0, 0, 0}, 0.1f), c.Mass);
  body->UseGravity = false;
  body->AddForce({0, 0, 10}, c.Mode);
  // Force and Acceleration wait for the step, so the velocity is still zero here.
  EXPECT_NEAR(body->Velocity.z, c.Immediate ? c.ExpectedDelta.z : 0.0f, 1e-6f);
  StepPhysics(1);
  EXPECT_NEAR(glm::distance(body->Velocity, c.ExpectedDelta), 0.0f, 1e-5f);
  StepPhysics(1); // forces last one step only
  EXPECT_NEAR(glm::distance(body->Velocity, c.ExpectedDelta), 0.0f, 1e-5f);
}

// The mass of 2 separates the modes that divide by it: Impulse gives 10 / 2 = 5 and Force 10 / 2 *
// 0.02 = 0.1, while VelocityChange gives 10 and Acceleration 10 * 0.02 = 0.2.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Impulse", Engine::ForceMode::Impulse, 2.0f, true, {0, 0, 5}},
                      ForceCase{"VelocityChange", Engine::ForceMode::VelocityChange, 2.0f, true, {0, 0, 10}},
                      ForceCase{"Force", Engine::ForceMode::Force, 2.0f, false, {0, 0, 0.1f}},
                      ForceCase{"Acceleration", Engine::ForceMode::Acceleration, 2.0f, false, {0, 0, 0.2f}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndForcesAndCarriesWhatRestsOnIt) {
  Engine::BoxCollider* platform = Box("Platform", {0, 0, 0}, {4, 0.2f, 4});
  Engine::Rigidbody* lift = Body(platform);
  lift->IsKinematic = true;
  // On a dynamic body of mass 1 this would mean 100 m/s upwards; here the platform must stay at
  // zero.
  lift->AddForce({0, 100, 0}, Engine::ForceMode::Impulse);
  // The platform's top is at 0.1 and the crate's underside starts at 0.11, so it drops 1 cm and
  // settles with its centre near 0.6.
  Engine::BoxCollider* crate = Box("Crate", {0, 0.61f, 0}, {1, 1, 1});
  Body(crate);
  StepPhysics(25);
  EXPECT_NEAR(PositionOf(platform).y, 0.0f, 1e-6f);
  const float resting = PositionOf(crate).y;
  EXPECT_NEAR(resting, 0.6f, 0.05f);

  // One small move before each step, 2 m/s in all, so that the crate is lifted along. It is
  // compared with its own resting height, with 0.1 m allowed for lag or bounce.
  for (int i = 0; i < 50; ++i) { // the platform rises 2 m by its transform
    platform->GetTransform()->Translate({0, 0.04f, 0}, Engine::Space::World);
    StepPhysics(1);
  }
  EXPECT_NEAR(PositionOf(platform).y, 2.0f, 1e-4f);
  EXPECT_NEAR(PositionOf(crate).y, resting + 2.0f, 0.1f);
}

// Follows one body from kinematic to dynamic and back, checking at each stage who decides the
// position: the transform or the simulation.
TEST_F(RigidbodyTest, SwitchesBetweenFreeFallAndKinematic) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Engine::CapsuleCollider* soldier = Spawn("Soldier", {0, 5, 0})->AddComponent<Engine::CapsuleCollider>();
  Engine::Rigidbody* body = Body(soldier, 80.0f);
  body->IsKinematic = true;
  // A falling body would have dropped about 0.8 m in these 20 steps.
  StepPhysics(20);
  EXPECT_NEAR(PositionOf(soldier).y, 5.0f, 1e-6f);

  body->IsKinematic = false; // into the fall zone
  // Two seconds; the fall from 5 m takes about one, and the rest is for settling.
  StepPhysics(100);
  EXPECT_LT(PositionOf(soldier).y, 1.2f);
  EXPECT_GT(PositionOf(soldier).y, 0.4f); // stands or lies on the ground, not under it

  body->IsKinematic = true; // back to the agent: it stays where it is put
  soldier->GetTransform()->SetPosition({3, 4, 0});
  StepPhysics(20);
  // The soldier is put in mid-air after a fall, so neither gravity nor speed left over from the
  // fall may move it.
  EXPECT_NEAR(glm::distance(PositionOf(soldier), Vector3(3, 4, 0)), 0.0f, 1e-5f);
}

// A struck arrow: no gravity, no velocity, its object hung under what it struck. Whether its
// collider is still on or already off, it must ride along.
class StuckBodyTest : public RigidbodyTest, public ::testing::WithParamInterface<bool> {};

// The parameter tells whether the arrow's collider stays on. Following must come from the
// hierarchy alone, so the arrow is held 0.15 m clear of the target: its front is at 9.7 and the
// target's face at 9.85.
TEST_P(StuckBodyTest, FollowsTheObjectItHangsUnder) {
  const bool colliderOn = GetParam();
  Engine::BoxCollider* target = Box("Target", {0, 1, 10}, {1, 2, 0.3f});
  Body(target)->IsKinematic = true;
  // Just in front of the target, so that the collider, when on, touches nothing.
  Engine::BoxCollider* arrow = Box("Arrow", {0, 1.5f, 9.3f}, {0.05f, 0.05f, 0.8f});
  Engine::Rigidbody* body = Body(arrow, 0.1f);
  StepPhysics(1);
  // The position is read after the step, because gravity has already moved the arrow a little; the
  // anchor goes exactly where the arrow now is.
  Engine::GameObject* anchor = Spawn("Anchor", PositionOf(arrow), target->GetTransform());
  arrow->GetTransform()->SetParent(anchor->GetTransform(), true);
  body->UseGravity = false;
  // The step above left the arrow with some downward speed, which would pull it away from its
  // anchor if it stayed.
  body->Velocity = Vector3(0.0f);
  body->AngularVelocity = Vector3(0.0f);
  arrow->SetEnabled(colliderOn);
  const Vector3 offset = PositionOf(arrow) - PositionOf(target);
  for (int i = 0; i < 60; ++i) {
    target->GetTransform()->Translate({0.05f, 0, 0}, Engine::Space::World);
    StepPhysics(1);
  }
  // 60 steps of 0.05 m make 3 m.
  EXPECT_NEAR(PositionOf(target).x, 3.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(PositionOf(arrow) - PositionOf(target), offset), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Collider, StuckBodyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(RigidbodyTest, DynamicBodyRestsOnTheGroundAndWritesItsPose) {
  Engine::MeshCollider* ground = Spawn("Ground", {0, 0, 0})->AddComponent<Engine::MeshCollider>();
  // Both triangles are wound to face upwards, towards the crate.
  ground->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  Engine::BoxCollider* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
  Body(crate);
  // The crate falls 2.5 m in about 0.7 s, and the rest of the 3 s lets it come to rest before its
  // speed is read.
  StepPhysics(150);
  EXPECT_NEAR(PositionOf(crate).y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(crate->GetComponent<Engine::Rigidbody>()->Velocity), 0.0f, 0.05f);
}

// Deactivating takes the body out of the simulation and out of both counts; activating it again
// puts it back.
TEST_F(RigidbodyTest, InactiveBodyIsNotSimulatedAndResumesWhenActivated) {
  Engine::Rigidbody* body = Body(Sphere("Ball", {0, 10, 0}, 0.2f));
  EXPECT_EQ(Engine::Physics::BodyCount(), 1);
  EXPECT_EQ(Engine::RunStats::Get("bodies"), 1);
  body->GetGameObject()->SetActive(false);
  EXPECT_EQ(Engine::Physics::BodyCount(), 0);
  EXPECT_EQ(Engine::RunStats::Get("bodies"), 0);
  StepPhysics(20);
  // Compared exactly: the inactive body must not have moved at all.
  EXPECT_EQ(PositionOf(body).y, 10.0f);
  body->GetGameObject()->SetActive(true);
  StepPhysics(20);
  // 20 steps of free fall from rest drop the ball about 0.8 m, to roughly 9.2.
  EXPECT_LT(PositionOf(body).y, 9.5f);
}

TEST_F(RigidbodyTest, InstantiatedCopyIsSimulatedOnItsOwn) {
  Engine::BoxCollider* arrow = Box("Arrow", {0, 5, 0}, {0.05f, 0.05f, 0.8f});
  Engine::Rigidbody* body = Body(arrow, 0.1f);
  body->UseGravity = false;
  body->Velocity = {0, 0, 10};
  // Moves the original to z = 0.2 before it is copied, which is why it ends at 2.2 and not at 2.0.
  StepPhysics(1);
  Engine::GameObject* copy =
      Engine::Instantiate(arrow->GetGameObject(), Vector3(5, 5, 0), Engine::Quat::Identity(), nullptr);
  auto* copyBody = copy->GetComponent<Engine::Rigidbody>();
  ASSERT_NE(copyBody, nullptr);
  ASSERT_NE(copyBody, body);
  // The copy starts with the velocity its source had at that moment. Changing it on the copy
  // afterwards must leave the original flying along z.
  EXPECT_EQ(copyBody->Velocity, body->Velocity);
  copyBody->Velocity = {10, 0, 0};
  EXPECT_EQ(Engine::Physics::BodyCount(), 2);
  StepPhysics(10);
  // 10 steps at 10 m/s are 2 m along x from the copy's start at 5. The height stays at 5 because
  // the switched-off gravity was copied too.
  EXPECT_NEAR(glm::distance(copy->GetTransform()->Position(), Vector3(7, 5, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(PositionOf(arrow), Vector3(0, 5, 2.2f)), 0.0f, 1e-3f);
  Engine::RaycastHit hit;
  // Aimed where the copy should be now, to check that its collider moved with it and belongs to
  // the copied body.
  ASSERT_TRUE(Engine::Physics::Raycast({7, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.Collider, copy->GetComponent<Engine::BoxCollider>());
  EXPECT_EQ(hit.Rigidbody, copyBody);
}

// An impulse of 10 must give 10 m/s, as with mass 1, instead of a division by zero. The wrong mass
// is also written to the log.
TEST_F(RigidbodyTest, NonPositiveMassIsReportedAndTreatedAsOne) {
  Engine::Rigidbody* body = Body(Sphere("Ball", {0, 0, 0}, 0.2f), 0.0f);
  body->UseGravity = false;
  body->AddForce({0, 0, 10}, Engine::ForceMode::Impulse);
  StepPhysics(1);
  EXPECT_NEAR(body->Velocity.z, 10.0f, 1e-5f);
  EXPECT_TRUE(Log.ContainsPart("mass 0 is not positive"));
}

// Fields left out of the JSON are not checked; those given cover numbers, booleans, vectors, an
// enum by name, mesh data and a component that starts disabled.
TEST_F(RigidbodyTest, ComponentsAndFieldsComeFromSceneJson) {
  LoadSceneFromJson("PhysicsFromJson", R"({"objects": [
    {"name": "Floor", "layer": "Ground", "components": [
      {"type": "Engine.MeshCollider", "Vertices": [[-5,0,-5],[5,0,-5],[5,0,5],[-5,0,5]],
       "Indices": [0,2,1, 0,3,2]}]},
    {"name": "Arrow", "position": [0, 2, 0], "components": [
      {"type": "Engine.Rigidbody", "Mass": 0.2, "Drag": 0.5, "UseGravity": false, "Velocity": [0, 0, 4]},
      {"type": "Engine.CapsuleCollider", "Radius": 0.05, "Height": 0.8, "Direction": "Z"}]},
    {"name": "Zone", "position": [0, 1, 5], "components": [
      {"type": "Engine.BoxCollider", "IsTrigger": true, "Size": [2, 2, 2], "Center": [0, 0.5, 0]},
      {"type": "Engine.SphereCollider", "Radius": 0.3, "Enabled": false}]}
  ]})");
  auto* arrow = Engine::FindObjectByName("Arrow");
  ASSERT_NE(arrow, nullptr);
  auto* body = arrow->GetComponent<Engine::Rigidbody>();
  auto* capsule = arrow->GetComponent<Engine::CapsuleCollider>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(capsule, nullptr);
  EXPECT_FLOAT_EQ(body->Mass, 0.2f);
  EXPECT_EQ(capsule->Direction, Engine::CapsuleAxis::Z);
  // The collider must find its body although both were made by the loader and not in code.
  EXPECT_EQ(capsule->AttachedRigidbody(), body);

  Engine::RaycastHit hit;
  ASSERT_TRUE(Engine::Physics::Raycast({0, 2, -3}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.Collider, capsule);
  EXPECT_NEAR(hit.Distance, 2.6f, 1e-3f); // the capsule is 0.8 long along z
  // Cast at x = 1 and z = 1 to pass beside the arrow and short of the zone, so the floor 5 m below
  // is what it meets.
  ASSERT_TRUE(Engine::Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.GetTransform()->GetGameObject()->Name, "Floor");
  EXPECT_NEAR(hit.Distance, 5.0f, 1e-4f);
  auto* zone = Engine::FindObjectByName("Zone")->GetComponent<Engine::BoxCollider>();
  EXPECT_TRUE(zone->IsTrigger);
  EXPECT_EQ(zone->Center, Vector3(0, 0.5f, 0));
  EXPECT_FALSE(Engine::FindObjectByName("Zone")->GetComponent<Engine::SphereCollider>()->Enabled());

  StepPhysics(10); // no gravity, drag 0.5: v = 4 * 0.99^10
  EXPECT_NEAR(body->Velocity.z, 4.0f * std::pow(0.99f, 10.0f), 1e-4f);
}

} // namespace
} // namespace Tests
