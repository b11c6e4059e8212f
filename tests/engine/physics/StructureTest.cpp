// The physics scene's structure kept incrementally: bodies and colliders that come, go, switch off
// or change parent inside a contact callback are seen rightly by the next step, and only the
// colliders that changed are placed again.
#include "PhysicsFixture.h"

#include "engine/core/Lifecycle.h"
#include "engine/physics/PhysicsWorld.h"

namespace Tests {
namespace {

using Engine::Vector3;

class StructureTest : public PhysicsTest {};

bool RayHits(const Vector3& from, const Vector3& direction, Engine::Collider* expected) {
  Engine::RaycastHit hit;
  return Engine::Physics::Raycast(from, direction, hit, 50.0f) && hit.Collider == expected;
}

// A ball lands on the ground; its contact callback rearranges the scene in four ways at once.
TEST_F(StructureTest, ChangesMadeInAContactCallbackHoldAtTheNextStep) {
  // Many static pieces the changes must not touch.
  for (int i = 0; i < 40; ++i)
    Box("Post", {-30.0f + static_cast<float>(i), 0.5f, -20.0f}, {0.2f, 1.0f, 0.2f});
  Engine::BoxCollider* ground = Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  Engine::SphereCollider* ball = Sphere("Ball", {0, 1.5f, 0}, 0.5f);
  Body(ball);
  ContactRecorder* log = Record(ball);

  // A sled with two boxes: the second is switched off in the callback.
  Engine::GameObject* sled = Spawn("Sled", {10, 5, 0});
  Engine::Rigidbody* sledBody = sled->AddComponent<Engine::Rigidbody>();
  sledBody->UseGravity = false;
  Engine::BoxCollider* hull = Box("Hull", {10, 5, 0}, {1, 1, 1}, sled->GetTransform());
  Engine::BoxCollider* fin = Box("Fin", {10, 5, 3}, {1, 1, 1}, sled->GetTransform());
  // A crate whose body is destroyed in the callback: its collider stays as a static piece.
  Engine::BoxCollider* crate = Box("Crate", {-10, 5, 0}, {1, 1, 1});
  Engine::Rigidbody* crateBody = Body(crate);
  crateBody->UseGravity = false;
  // A static marker that is put under the sled in the callback, and from then on rides on it.
  Engine::BoxCollider* marker = Box("Marker", {20, 5, 0}, {1, 1, 1});

  Engine::SphereCollider* dropped = nullptr;
  int changedColliders = -1;
  log->OnEnter = [&](const Engine::Collision& c) {
    if (c.Other != ground || dropped) return;
    // Added: a new falling body.
    dropped = Sphere("Dropped", {5, 10, 0}, 0.25f);
    Body(dropped);
    // Disabled: the sled's fin.
    fin->SetEnabled(false);
    // Reparented: the marker joins the sled, keeping its place in the world.
    marker->GetTransform()->SetParent(sled->GetTransform(), true);
    // Removed: the crate's body.
    Engine::DestroyImmediate(crateBody);
    // Only what changed waits to be placed again (the new sphere, the marker, the crate).
    changedColliders = Engine::PhysicsWorld::Get().PendingCount();
    // The links are up to date inside the callback already.
    EXPECT_EQ(marker->AttachedRigidbody(), sledBody);
    EXPECT_EQ(crate->AttachedRigidbody(), nullptr);
    EXPECT_EQ(dropped->AttachedRigidbody(), dropped->GetComponent<Engine::Rigidbody>());
    sledBody->Velocity = {0, 0, 2};
  };
  for (int i = 0; i < 100 && !dropped; ++i) StepPhysics(1);
  ASSERT_NE(dropped, nullptr) << "the ball never landed";
  EXPECT_EQ(changedColliders, 3);

  StepPhysics(1);
  // The new body falls, the sled moves without its fin, the marker rides along, the crate stays.
  EXPECT_LT(PositionOf(dropped).y, 10.0f);
  EXPECT_GT(PositionOf(hull).z, 0.0f);
  EXPECT_NEAR(PositionOf(marker).z - PositionOf(hull).z, 0.0f, 1e-4f);
  EXPECT_NEAR(PositionOf(marker).x, 20.0f, 1e-4f);
  EXPECT_EQ(crate->AttachedRigidbody(), nullptr);

  // What rays find agrees: the fin's place is empty, the marker and the crate answer for themselves.
  const float z = PositionOf(hull).z;
  EXPECT_FALSE(RayHits({10, 10, PositionOf(fin).z}, {0, -1, 0}, fin));
  EXPECT_TRUE(RayHits({20, 10, z}, {0, -1, 0}, marker));
  Engine::RaycastHit hit;
  ASSERT_TRUE(Engine::Physics::Raycast({20, 10, z}, {0, -1, 0}, hit, 50.0f));
  EXPECT_EQ(hit.Rigidbody, sledBody);
  EXPECT_TRUE(RayHits({-10, 10, 0}, {0, -1, 0}, crate));
  ASSERT_TRUE(Engine::Physics::Raycast({-10, 10, 0}, {0, -1, 0}, hit, 50.0f));
  EXPECT_EQ(hit.Rigidbody, nullptr);

  // Switched on again, the fin rejoins the sled where it now is.
  fin->SetEnabled(true);
  StepPhysics(1);
  EXPECT_EQ(fin->AttachedRigidbody(), sledBody);
  EXPECT_TRUE(RayHits({10, 10, PositionOf(fin).z}, {0, -1, 0}, fin));
  EXPECT_EQ(Engine::PhysicsWorld::Get().PendingCount(), 0);
}

// A body added on an object whose colliders are already in the scene takes them over, down to
// (not into) a nested body; removing it hands them back.
TEST_F(StructureTest, BodyComingAndGoingTakesOverTheCollidersBelowIt) {
  Engine::GameObject* root = Spawn("Root", {0, 5, 0});
  Engine::BoxCollider* top = Box("Top", {0, 5, 0}, {1, 1, 1}, root->GetTransform());
  Engine::BoxCollider* inner = Box("Inner", {0, 7, 0}, {1, 1, 1}, top->GetTransform());
  Engine::Rigidbody* innerBody = Body(inner);
  innerBody->UseGravity = false;
  Engine::BoxCollider* leaf = Box("Leaf", {0, 9, 0}, {1, 1, 1}, inner->GetTransform());
  StepPhysics(1);
  EXPECT_EQ(top->AttachedRigidbody(), nullptr);
  EXPECT_EQ(leaf->AttachedRigidbody(), innerBody);

  Engine::Rigidbody* rootBody = root->AddComponent<Engine::Rigidbody>();
  rootBody->UseGravity = false;
  EXPECT_EQ(Engine::PhysicsWorld::Get().PendingCount(), 1); // the top box alone
  EXPECT_EQ(top->AttachedRigidbody(), rootBody);
  EXPECT_EQ(inner->AttachedRigidbody(), innerBody);
  EXPECT_EQ(leaf->AttachedRigidbody(), innerBody);

  rootBody->Velocity = {1, 0, 0};
  StepPhysics(1);
  EXPECT_GT(PositionOf(top).x, 0.0f);

  Engine::DestroyImmediate(rootBody);
  EXPECT_EQ(top->AttachedRigidbody(), nullptr);
  Engine::DestroyImmediate(innerBody);
  EXPECT_EQ(leaf->AttachedRigidbody(), nullptr);
  EXPECT_EQ(inner->AttachedRigidbody(), nullptr);
  const float x = PositionOf(top).x;
  StepPhysics(3);
  EXPECT_EQ(PositionOf(top).x, x); // static again
}

} // namespace
} // namespace Tests
