// Trigger volumes: enter, stay on every step, exit, also when either side leaves the scene.
#include "PhysicsFixture.h"

#include "engine/core/Lifecycle.h"

#include <functional>

namespace Tests {
namespace {

using Engine::Vector3;

// Checks what two recorders, one on a box-shaped trigger and one on a sphere, have logged after a
// known number of physics steps. The shared setup places the sphere at x = 5, outside the box, and
// makes it kinematic so that a test decides where it is by writing its transform. Moves and
// switches take effect in the logs once StepPhysics runs, so tests change something, step, then
// count. The parameterised fixture reuses this setup to remove one side of an overlapping pair in
// several ways.
class TriggerTest : public PhysicsTest {
public:
  void SetUp() override {
    PhysicsTest::SetUp();
    zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->IsTrigger = true;
    zoneLog = Record(zone);
    visitor = Sphere("Soldier", {5, 0, 0}, 0.3f);
    Body(visitor)->IsKinematic = true;
    visitorLog = Record(visitor);
  }

  // Public so that the lambdas in the LeaveCase table can reach both colliders through a
  // TriggerTest reference.
  Engine::BoxCollider* zone = nullptr;
  ContactRecorder* zoneLog = nullptr;
  Engine::SphereCollider* visitor = nullptr;
  ContactRecorder* visitorLog = nullptr;
};

TEST_F(TriggerTest, EnterThenStayOnEveryStepThenExitOnBothSides) {
  StepPhysics(2);
  EXPECT_TRUE(zoneLog->TriggerEnters.empty());
  visitor->GetTransform()->SetPosition({0.5f, 0, 0});
  StepPhysics(1);
  ASSERT_EQ(zoneLog->TriggerEnters.size(), 1u);
  EXPECT_EQ(zoneLog->TriggerEnters[0], visitor);
  ASSERT_EQ(visitorLog->TriggerEnters.size(), 1u);
  EXPECT_EQ(visitorLog->TriggerEnters[0], zone);
  EXPECT_TRUE(zoneLog->TriggerStays.empty());

  // The step that reported the enter gave no stay, so the count equals the loop index: 1 after the
  // first pass, 9 after the last. The sphere drifts from x = 0.5 to about 0.05 and so stays
  // inside.
  for (int step = 1; step <= 9; ++step) {
    visitor->GetTransform()->Translate({-0.05f, 0, 0}, Engine::Space::World); // walking inside
    StepPhysics(1);
    ASSERT_EQ(zoneLog->TriggerStays.size(), static_cast<size_t>(step));
    ASSERT_EQ(visitorLog->TriggerStays.size(), static_cast<size_t>(step));
  }
  EXPECT_TRUE(zoneLog->TriggerExits.empty());
  EXPECT_TRUE(zoneLog->Enters.empty()); // triggers never collide

  visitor->GetTransform()->SetPosition({5, 0, 0});
  StepPhysics(5);
  ASSERT_EQ(zoneLog->TriggerExits.size(), 1u);
  EXPECT_EQ(zoneLog->TriggerExits[0], visitor);
  EXPECT_EQ(visitorLog->TriggerExits.size(), 1u);
  // Still 9 after five more steps: the step that reports the exit adds no stay, and neither do the
  // later ones.
  EXPECT_EQ(zoneLog->TriggerStays.size(), 9u);
  EXPECT_EQ(zoneLog->TriggerEnters.size(), 1u);
}

TEST_F(TriggerTest, FallingBodyPassesThroughAndIsReported) {
  Engine::SphereCollider* ball = Sphere("Ball", {0, 4, 0}, 0.2f);
  Body(ball);
  ContactRecorder* ballLog = Record(ball);
  StepPhysics(60);
  EXPECT_LT(PositionOf(ball).y, -3.0f);
  EXPECT_EQ(ballLog->TriggerEnters.size(), 1u);
  EXPECT_EQ(ballLog->TriggerExits.size(), 1u);
  EXPECT_EQ(zoneLog->TriggerEnters.size(), 1u);
  EXPECT_GE(zoneLog->TriggerStays.size(), 1u);
  EXPECT_TRUE(ballLog->Enters.empty());
}

// The crate gets no Body() call, unlike the visitor and the ball, so neither it nor the zone has a
// rigidbody to make the overlap count.
TEST_F(TriggerTest, StaticCollidersInsideATriggerReportNothing) {
  Box("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  StepPhysics(5);
  EXPECT_TRUE(zoneLog->TriggerEnters.empty());
}

TEST_F(TriggerTest, TriggerRidingOnABodyReportsWhatPassesThroughIt) {
  Engine::GameObject* player = Spawn("Player", {0, 0, 8});
  player->AddComponent<Engine::Rigidbody>()->IsKinematic = true;
  Engine::BoxCollider* counter = Box("DodgeCounter", {0, 0, 8}, {2, 2, 0.5f}, player->GetTransform());
  counter->IsTrigger = true;
  ContactRecorder* counterLog = Record(counter);
  // The volume is carried from its parent, with the player going from z = 8 to about 9, before the
  // arrow exists. The single enter expected below therefore also shows that this ride reported
  // nothing.
  for (int i = 0; i < 10; ++i) {
    player->GetTransform()->Translate({0, 0, 0.1f}, Engine::Space::World);
    StepPhysics(1);
  }
  // The arrow starts inside the zone from SetUp, which is a trigger too, so only counterLog is
  // checked.
  Engine::SphereCollider* arrow = Sphere("Arrow", {0, 0, 0}, 0.05f);
  Engine::Rigidbody* body = Body(arrow, 0.1f);
  body->UseGravity = false;
  body->Velocity = {0, 0, 30};
  StepPhysics(30);
  EXPECT_GT(PositionOf(arrow).z, 15.0f); // not stopped by the volume
  ASSERT_EQ(counterLog->TriggerEnters.size(), 1u);
  EXPECT_EQ(counterLog->TriggerEnters[0], arrow);
  EXPECT_EQ(counterLog->TriggerExits.size(), 1u);
}

// A false flag means that side is not checked at all, not that it must stay silent.
struct LeaveCase {
  const char* Name;
  std::function<void(TriggerTest&)> Leave;
  bool ZoneHears; // the zone's own components are still there to hear the exit
  bool VisitorHears;
  size_t Stays; // a destroyed object goes at the end of the frame, after one more step
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.Name; }

class TriggerLeaveTest : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeaveTest, ExitReachesTheSideThatRemains) {
  const LeaveCase& c = GetParam();
  visitor->GetTransform()->SetPosition({0, 0, 0});
  StepPhysics(2);
  ASSERT_EQ(zoneLog->TriggerEnters.size(), 1u);
  // Taken before Leave runs, because the raw log pointers cannot tell whether their recorder still
  // exists. Each ref is tested before its log is read.
  const Engine::Ref<ContactRecorder> zoneRef(zoneLog), visitorRef(visitorLog);
  c.Leave(*this);
  // The two steps above gave one enter and one stay. Disabling or deactivating stops at that 1
  // stay, while destroying allows one more step and ends at 2.
  StepPhysics(3);
  if (c.ZoneHears) {
    ASSERT_TRUE(zoneRef);
    ASSERT_EQ(zoneLog->TriggerExits.size(), 1u);
    EXPECT_EQ(zoneLog->TriggerExits[0], visitor);
    EXPECT_EQ(zoneLog->TriggerStays.size(), c.Stays);
  }
  if (c.VisitorHears) {
    ASSERT_TRUE(visitorRef);
    ASSERT_EQ(visitorLog->TriggerExits.size(), 1u);
    EXPECT_EQ(visitorLog->TriggerExits[0], zone);
    EXPECT_EQ(visitorLog->TriggerStays.size(), c.Stays);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerLeaveTest,
    ::testing::Values(
        LeaveCase{"ZoneColliderDisabled", [](TriggerTest& t) { t.zone->SetEnabled(false); }, true, true, 1},
        LeaveCase{"VisitorDeactivated", [](TriggerTest& t) { t.visitor->GetGameObject()->SetActive(false); },
                  true, false, 1},
        LeaveCase{"VisitorDestroyed", [](TriggerTest& t) { Engine::Destroy(t.visitor->GetGameObject()); },
                  true, false, 2},
        LeaveCase{"ZoneDestroyed", [](TriggerTest& t) { Engine::Destroy(t.zone->GetGameObject()); }, false,
                  true, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

// Disabling while overlapping gives one exit, however many steps follow, and enabling again starts
// afresh: 2 enters and 1 exit, though the visitor never moved.
TEST_F(TriggerTest, ReenabledZoneReportsANewEnter) {
  visitor->GetTransform()->SetPosition({0, 0, 0});
  StepPhysics(1);
  zone->SetEnabled(false);
  StepPhysics(2);
  zone->SetEnabled(true);
  StepPhysics(1);
  EXPECT_EQ(visitorLog->TriggerEnters.size(), 2u);
  EXPECT_EQ(visitorLog->TriggerExits.size(), 1u);
}

} // namespace
} // namespace Tests
