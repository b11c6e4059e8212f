// Contacts reported to both objects, the sticking arrow, continuous collision of fast arrows and
// the layer collision matrix.
#include "PhysicsFixture.h"

#include "engine/core/Layers.h"
#include "engine/core/RunStats.h"

#include <tuple>

namespace Tests {
namespace {

using Engine::Vector3;

// Adds nothing to PhysicsTest; the two parameterised suites further down derive from it.
class ContactTest : public PhysicsTest {};

// Checks each contact point, not just the first, against one expected normal and height. The
// separation has only an upper bound, so a contact may be reported across a gap of up to about 1
// cm, and a smaller or negative value passes too.
void ExpectContacts(const Engine::Collision& c, const Vector3& normal, float pointY) {
  // An empty list would let the loop below pass without checking anything. In a helper this
  // assertion returns to the caller; it does not end the calling test.
  ASSERT_FALSE(c.Contacts.empty());
  for (const Engine::ContactPoint& p : c.Contacts) {
    EXPECT_NEAR(glm::distance(p.Normal, normal), 0.0f, 0.05f);
    EXPECT_NEAR(p.Point.y, pointY, 0.03f);
    EXPECT_LE(p.Separation, 0.011f);
  }
}

TEST_F(ContactTest, ContactPointsWithNormalsReachBothObjectsOnce) {
  // The counter is compared as a difference at the end, so whatever it held before this scene does
  // not matter.
  const int64_t contactsBefore = Engine::RunStats::Get("contacts");
  Engine::BoxCollider* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  ContactRecorder* groundLog = Record(ground);
  Engine::SphereCollider* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
  Engine::Rigidbody* body = Body(ball);
  ContactRecorder* ballLog = Record(ball);
  // 60 steps of 0.02 s are 1.2 s. The ball's lowest point falls 2.5 m, which takes about 0.71 s
  // and ends near 7 m/s, so the landing and a short rest both fit.
  StepPhysics(60);

  ASSERT_EQ(ballLog->Enters.size(), 1u);
  const Engine::Collision& seenByBall = ballLog->Enters[0];
  EXPECT_EQ(seenByBall.ThisCollider, ball);
  EXPECT_EQ(seenByBall.Other, ground);
  // The ground is a bare collider without a Rigidbody, so the ball's side of the report carries
  // null here.
  EXPECT_EQ(seenByBall.OtherRigidbody, nullptr);
  EXPECT_EQ(seenByBall.OtherObject(), ground->GetGameObject());
  // The normal points from the other collider towards the receiver: up for the ball, down for the
  // ground.
  ExpectContacts(seenByBall, {0, 1, 0}, 0.0f);
  // The relative velocity also takes the receiver's side: about -7 m/s for the ball and the
  // opposite sign for the ground. The limit of 5 leaves room for stepping error.
  EXPECT_LT(seenByBall.RelativeVelocity.y, -5.0f);

  ASSERT_EQ(groundLog->Enters.size(), 1u);
  const Engine::Collision& seenByGround = groundLog->Enters[0];
  EXPECT_EQ(seenByGround.ThisCollider, ground);
  EXPECT_EQ(seenByGround.Other, ball);
  EXPECT_EQ(seenByGround.OtherRigidbody, body);
  ExpectContacts(seenByGround, {0, -1, 0}, 0.0f); // the ball's lowest point
  EXPECT_GT(seenByGround.RelativeVelocity.y, 5.0f);
  // One touching pair counts as one contact, although two recorders were called.
  EXPECT_EQ(Engine::RunStats::Get("contacts") - contactsBefore, 1);

  StepPhysics(50); // resting on: no new contact
  EXPECT_EQ(ballLog->Enters.size(), 1u);
  EXPECT_EQ(groundLog->Enters.size(), 1u);
  EXPECT_NEAR(PositionOf(ball).y, 0.5f, 0.02f);
}

// The Rigidbody sits on the parent and the only collider on the child, so the two recorders tell
// apart delivery to the collider's object and delivery to the body's object.
TEST_F(ContactTest, ChildColliderReportsToItsObjectAndToTheBodysObject) {
  Engine::BoxCollider* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  ContactRecorder* groundLog = Record(ground);
  Engine::GameObject* dummy = Spawn("Dummy", {0, 2, 0});
  Engine::Rigidbody* body = dummy->AddComponent<Engine::Rigidbody>();
  ContactRecorder* dummyLog = dummy->AddComponent<ContactRecorder>();
  Engine::BoxCollider* foot = Box("Foot", {0, 1.5f, 0}, {0.5f, 0.2f, 0.5f}, dummy->GetTransform());
  ContactRecorder* footLog = Record(foot);
  StepPhysics(60);

  ASSERT_EQ(footLog->Enters.size(), 1u);
  ASSERT_EQ(dummyLog->Enters.size(), 1u);
  EXPECT_EQ(footLog->Enters[0].ThisCollider, foot);
  // The parent has no collider of its own; its report names the child that was struck.
  EXPECT_EQ(dummyLog->Enters[0].ThisCollider, foot);
  EXPECT_EQ(dummyLog->Enters[0].Other, ground);
  // Two objects on the falling side get the callback, yet the ground hears of the collision once,
  // with the child as the collider and the parent's body beside it.
  ASSERT_EQ(groundLog->Enters.size(), 1u);
  EXPECT_EQ(groundLog->Enters[0].Other, foot);
  EXPECT_EQ(groundLog->Enters[0].OtherRigidbody, body);
  // The foot is 0.2 m high, so its centre rests at 0.1 m. The child's position is read here, which
  // shows that it came down with the body.
  EXPECT_NEAR(PositionOf(foot).y, 0.1f, 0.03f);
}

// The arrow's own handling of its first contact: hang under an anchor on the struck object, drop
// the collider and the motion. It must then move with the (walking) target.
TEST_F(ContactTest, StuckArrowMovesWithTheTargetItStruck) {
  Engine::BoxCollider* target = Box("Target", {0, 1, 10}, {1, 2, 0.4f});
  // Kinematic, so the target goes where its transform is put and the arrow's impact does not push
  // it.
  Body(target)->IsKinematic = true;
  ContactRecorder* targetLog = Record(target);
  Engine::BoxCollider* arrow = Box("Arrow", {0, 1.5f, 0}, {0.05f, 0.05f, 0.8f});
  Engine::Rigidbody* body = Body(arrow, 0.1f);
  ContactRecorder* arrowLog = Record(arrow);
  // Called by ContactRecorder from inside the collision callback, so the hierarchy, the collider
  // and the velocities all change while the contact is being reported. The pointers are captured
  // by value and belong to objects of this scene.
  arrowLog->OnEnter = [arrow, body](const Engine::Collision& c) {
    Engine::GameObject* anchor = Engine::GameObject::Create("Anchor");
    anchor->GetTransform()->SetParent(c.Other->GetTransform(), false);
    arrow->GetTransform()->SetParent(anchor->GetTransform(), true);
    arrow->SetEnabled(false);
    // Both velocities and gravity have to go: the body stays dynamic, and any motion left in it
    // would carry it away from its anchor.
    body->Velocity = Vector3(0.0f);
    body->AngularVelocity = Vector3(0.0f);
    body->UseGravity = false;
  };
  body->AddForce({0, 0, 4.0f}, Engine::ForceMode::Impulse); // 40 m/s
  float stuckOffset = 0.0f;
  bool stuck = false;
  // At 0.8 m per step the arrow's front covers the 9.4 m to the target in the 12th step. By then
  // the target has moved 0.36 m, less than its half width of 0.5 m, so it is still in the way. The
  // remaining steps test the ride.
  for (int i = 0; i < 80; ++i) {
    target->GetTransform()->Translate({0.03f, 0, 0}, Engine::Space::World);
    StepPhysics(1);
    const float front = PositionOf(arrow).z + 0.4f;
    ASSERT_LT(front, 10.2f + 0.02f) << "step " << i; // never through the target's back face
    // Taken once, after the first step that reported a contact; the offset at the end is compared
    // with it.
    if (!arrowLog->Enters.empty() && !stuck) {
      stuck = true;
      stuckOffset = PositionOf(arrow).x - PositionOf(target).x;
    }
  }
  ASSERT_TRUE(stuck);
  ASSERT_EQ(arrowLog->Enters.size(), 1u);
  EXPECT_EQ(arrowLog->Enters[0].Other, target);
  EXPECT_EQ(targetLog->Enters.size(), 1u);
  // 80 steps of 0.03 m make 2.4 m, so the hit has not held the target back.
  EXPECT_NEAR(PositionOf(target).x, 2.4f, 1e-3f);
  EXPECT_NEAR(PositionOf(arrow).x - PositionOf(target).x, stuckOffset, 1e-3f);
  EXPECT_GT(PositionOf(arrow).z, 9.0f);
}

// ---- continuous collision ---------------------------------------------------------------------

enum class ArrowShape { Box, Capsule };
enum class BoardShape { Box, Mesh };

// Both shapes are 0.8 m long in all, caps included, so the tests can take the front as z + 0.4 for
// either. The argument z places the centre, and the caller adds the Rigidbody.
Engine::Collider* MakeArrow(ArrowShape shape, float z) {
  Engine::GameObject* go = Engine::GameObject::Create("Arrow");
  go->GetTransform()->SetPosition({0, 0.5f, z});
  if (shape == ArrowShape::Box) {
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->Size = {0.05f, 0.05f, 0.8f};
    return box;
  }
  auto* capsule = go->AddComponent<Engine::CapsuleCollider>();
  capsule->Radius = 0.025f;
  capsule->Height = 0.8f;
  capsule->Direction = Engine::CapsuleAxis::Z;
  return capsule;
}

// A 0.1 m board whose faces are at z = 9.95 and 10.05.
Engine::Collider* MakeBoard(BoardShape shape) {
  Engine::GameObject* go = Engine::GameObject::Create("Board");
  go->GetTransform()->SetPosition({0, 0.5f, 10});
  // Half extents. The box collider wants full sizes, hence the doubling, while the mesh corners
  // are placed at plus and minus these values.
  const Vector3 h(1.0f, 1.0f, 0.05f);
  if (shape == BoardShape::Box) {
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->Size = h * 2.0f;
    return box;
  }
  std::vector<Vector3> v;
  // The bits of i pick the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 (binary 101) is at
  // +x, -y, +z.
  for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
  auto* mesh = go->AddComponent<Engine::MeshCollider>();
  // Two triangles per face, wound so that their normals point out of the board. Triangle 0, 2, 1
  // lies on the -z face, which the arrow meets first.
  mesh->SetMesh(v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
  return mesh;
}

using SweepCase = std::tuple<ArrowShape, BoardShape, float>;

class ContinuousCollisionTest : public ContactTest, public ::testing::WithParamInterface<SweepCase> {};

// At 60 m/s a step covers 1.2 m, more than the arrow and the board together (0.8 + 0.1 m), so the
// arrow could jump the board between two steps. The start position shifts where in a step the
// impact falls.
TEST_P(ContinuousCollisionTest, ArrowAt60MetresPerSecondNeverPassesTheBoard) {
  const auto [arrowShape, boardShape, start] = GetParam();
  Engine::Collider* board = MakeBoard(boardShape);
  Engine::Collider* arrow = MakeArrow(arrowShape, start);
  Engine::Rigidbody* body = Body(arrow, 0.05f);
  ContactRecorder* arrowLog = Record(arrow);
  body->Velocity = {0, 0, 60};
  float frontAtContact = 0.0f;
  for (int i = 0; i < 25; ++i) {
    StepPhysics(1);
    const float front = PositionOf(arrow).z + 0.4f;
    ASSERT_LT(front, 10.05f + 0.02f) << "passed the board at step " << i;
    // Zero means not recorded yet; that works because the front starts at 1.4 m or beyond.
    if (arrowLog->Enters.size() == 1 && frontAtContact == 0.0f) frontAtContact = front;
  }
  ASSERT_EQ(arrowLog->Enters.size(), 1u);
  EXPECT_EQ(arrowLog->Enters[0].Other, board);
  EXPECT_NEAR(frontAtContact, 9.95f, 0.03f); // stopped at the board's face, not short of it
  ASSERT_FALSE(arrowLog->Enters[0].Contacts.empty());
  EXPECT_NEAR(arrowLog->Enters[0].Contacts[0].Point.z, 9.95f, 0.03f);
  EXPECT_NEAR(arrowLog->Enters[0].Contacts[0].Normal.z, -1.0f, 0.05f);
}

// 2 arrows, 2 boards and 5 starts give 20 tests. The starts are 0.25 m apart, and so spread over
// most of the 1.2 m travelled in a step.
INSTANTIATE_TEST_SUITE_P(Phases, ContinuousCollisionTest,
                         ::testing::Combine(::testing::Values(ArrowShape::Box, ArrowShape::Capsule),
                                            ::testing::Values(BoardShape::Box, BoardShape::Mesh),
                                            ::testing::Values(1.0f, 1.25f, 1.5f, 1.75f, 2.0f)),
                         [](const auto& info) {
                           const bool boxArrow = std::get<0>(info.param) == ArrowShape::Box;
                           const bool boxBoard = std::get<1>(info.param) == BoardShape::Box;
                           // The start is written in hundredths because test names may not contain
                           // a dot: 1.25 gives BoxArrowMeshBoardFrom125. The five values are exact
                           // in binary, so the cast cuts nothing off.
                           return std::string(boxArrow ? "BoxArrow" : "CapsuleArrow") +
                                  (boxBoard ? "BoxBoard" : "MeshBoard") + "From" +
                                  std::to_string(static_cast<int>(std::get<2>(info.param) * 100));
                         });

// The start at z = 1 puts the arrow at 9.4 and 10.6 on consecutive steps: without sweeping, no
// step ever sees it overlap the board.
TEST_F(ContactTest, WithoutContinuousCollisionTheSameArrowTunnels) {
  MakeBoard(BoardShape::Box);
  Engine::Collider* arrow = MakeArrow(ArrowShape::Box, 1.0f);
  Engine::Rigidbody* body = Body(arrow, 0.05f);
  // The sweep has to be switched off here; the test above relies on it being on by default.
  body->ContinuousCollision = false;
  body->Velocity = {0, 0, 60};
  StepPhysics(12);
  // Unhindered, 12 steps take the centre from 1.0 to 15.4.
  EXPECT_GT(PositionOf(arrow).z, 12.0f);
}

// ---- layer matrix -----------------------------------------------------------------------------

class LayerMatrixTest : public ContactTest, public ::testing::WithParamInterface<bool> {};

// The parameter puts the collider either on the body's own object or on a child, since the layer
// that counts is that of the collider's object.
TEST_P(LayerMatrixTest, IgnoredLayersPassThroughEachOtherButRaysStillSeeThem) {
  const bool onChild = GetParam();
  const int ground = Engine::Layers::NameToLayer("Ground");
  const int character = Engine::Layers::NameToLayer("Character");
  Engine::BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  floor->GetGameObject()->Layer = ground;
  ContactRecorder* floorLog = Record(floor);
  Engine::Physics::IgnoreLayerCollision(ground, character);
  // Asked with the layers swapped, because the setting holds for the pair in either order.
  EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(character, ground));

  Engine::GameObject* faller = Spawn("Faller", {0, 2, 0});
  faller->AddComponent<Engine::Rigidbody>();
  Engine::BoxCollider* shape = onChild ? Box("Limb", {0, 2, 0}, {1, 1, 1}, faller->GetTransform())
                                       : faller->AddComponent<Engine::BoxCollider>();
  // With the collider on a child, the parent keeps its own layer; only the child is moved to
  // Character.
  shape->GetGameObject()->Layer = character;
  StepPhysics(60);
  EXPECT_LT(faller->GetTransform()->Position().y, -3.0f);
  EXPECT_TRUE(floorLog->Enters.empty());
  // The matrix governs collisions between bodies and colliders; a ray chooses by its mask alone.
  EXPECT_TRUE(Engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}, Engine::Physics::Infinity,
                                       Engine::Layers::GetMask({"Ground"})));

  // Restored only after the first box has dropped to about y = -5, well below the floor's
  // underside at -1, so it cannot touch the floor any more.
  Engine::Physics::IgnoreLayerCollision(ground, character, false);
  Engine::GameObject* second = Spawn("Second", {3, 2, 0});
  second->AddComponent<Engine::Rigidbody>();
  Engine::BoxCollider* secondShape = onChild ? Box("Limb", {3, 2, 0}, {1, 1, 1}, second->GetTransform())
                                             : second->AddComponent<Engine::BoxCollider>();
  secondShape->GetGameObject()->Layer = character;
  StepPhysics(60);
  EXPECT_NEAR(PositionOf(secondShape).y, 0.5f, 0.03f);
  // A single entry, from the second box, also confirms that the first one left no report.
  ASSERT_EQ(floorLog->Enters.size(), 1u);
  EXPECT_EQ(floorLog->Enters[0].Other, secondShape);
}

INSTANTIATE_TEST_SUITE_P(Placement, LayerMatrixTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ColliderOnChild" : "ColliderOnBody"; });

} // namespace
} // namespace Tests
