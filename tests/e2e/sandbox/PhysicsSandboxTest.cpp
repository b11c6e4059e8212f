// The PhysicsSandbox sample scene played for fifteen seconds at 60 frames a second: falling boxes
// settle, patrolling agents reach their waypoints (one by way of the ramp), the launched
// projectiles stick in the wall, and the windmill turns as its controller says.
#include "support/EngineTest.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/samples/PhysicsSandboxComponents.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace Tests {
namespace {

using Engine::Vector3;

// Every test starts from a freshly loaded, unplayed scene. It looks its objects up by name or
// type, notes any starting values it needs, moves time forward with Play, and then compares the
// objects' final state, in most cases together with the run counters. The log check comes last, so
// that it covers all the frames played.
constexpr int Frames = 900;
constexpr double FrameDelta = 1.0 / 60.0;

class PhysicsSandboxTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::RunStats::Clear(); // the counters outlive an engine reset; each test reads its own run
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // scene being there.
    ASSERT_NE(LoadScene("PhysicsSandbox"), nullptr);
  }

  // Plays the scene frame by frame, calling `eachFrame` after every frame.
  static void Play(int frames, const std::function<void()>& eachFrame = {}) {
    for (int i = 0; i < frames; ++i) {
      StepFrames(1, FrameDelta);
      // An empty std::function tests as false; calling it would throw.
      if (eachFrame) eachFrame();
    }
  }

  static Engine::GameObject* Find(const std::string& name) {
    Engine::GameObject* go = Engine::FindObjectByName(name);
    // ASSERT cannot be used in a function that returns a value, so a missing object is recorded
    // here and null still goes back. Callers must check the pointer before they use it.
    EXPECT_NE(go, nullptr) << name;
    return go;
  }

  void ExpectCleanLog() {
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 0);
  }
};

TEST_F(PhysicsSandboxTest, FallingBoxesComeToRestOnTheLevel) {
  Engine::GameObject* boxes = Find("Boxes");
  ASSERT_NE(boxes, nullptr);
  const std::vector<Engine::Rigidbody*> bodies = boxes->GetComponentsInChildren<Engine::Rigidbody>(false);
  ASSERT_EQ(bodies.size(), 5u);
  std::map<Engine::Rigidbody*, float> startHeight;
  // The heights have to be read before the first frame, as the fall is measured against them.
  for (Engine::Rigidbody* b : bodies) startHeight[b] = b->GetTransform()->Position().y;

  Play(Frames);

  int restingOnGround = 0;
  for (Engine::Rigidbody* b : bodies) {
    const std::string& name = b->GetGameObject()->Name;
    const Engine::Bounds bounds = b->GetComponent<Engine::BoxCollider>()->GetBounds();
    EXPECT_GT(bounds.Min().y, -0.03f) << name << " sank into the ground";
    EXPECT_LT(b->GetTransform()->Position().y, startHeight[b] - 1.0f) << name << " did not fall";
    EXPECT_LT(glm::length(b->Velocity), 0.05f) << name << " is still moving";
    // Counts only boxes whose underside is within 3 cm of height 0: one at -0.02 counts, one lying
    // at 0.5 on top of something else does not. Such a box still passes the checks above, so a
    // single box on the ground is enough.
    if (std::abs(bounds.Min().y) < 0.03f && glm::length(b->Velocity) < 0.05f) ++restingOnGround;
  }
  EXPECT_GE(restingOnGround, 1);
  EXPECT_GT(Engine::RunStats::Get("contacts"), 0);
  EXPECT_EQ(Engine::RunStats::Get("bodies"), 8); // five boxes and three stuck projectiles
  ExpectCleanLog();
}

TEST_F(PhysicsSandboxTest, AgentsReachTheirWaypointsAndOneClimbsTheRamp) {
  std::vector<Sandbox::Patrol*> patrols = Engine::FindObjectsOfType<Sandbox::Patrol>();
  ASSERT_EQ(patrols.size(), 3u);
  Engine::GameObject* climber = Find("Walker 1");
  ASSERT_NE(climber, nullptr);
  // The peak is tracked in every frame because the walker may be down again when the run ends.
  float highest = climber->GetTransform()->Position().y;
  float farthestOffMesh = 0.0f;

  Play(Frames, [&] {
    highest = std::max(highest, climber->GetTransform()->Position().y);
    for (Sandbox::Patrol* p : patrols) {
      Engine::NavMeshHit hit;
      const Vector3 feet = p->GetTransform()->Position();
      const bool near = Engine::NavMesh::SamplePosition(feet, 1.0f, hit);
      // When no mesh lies within 1 m the distance is taken as 1.0, far over the 0.1 limit checked
      // at the end, so one such frame fails the test.
      farthestOffMesh = std::max(farthestOffMesh, near ? glm::distance(hit.Position, feet) : 1.0f);
    }
  });

  EXPECT_GT(Engine::RunStats::Get("agents_arrived"), 0);
  EXPECT_EQ(Engine::RunStats::Get("agents"), 3);
  int arrivals = 0;
  for (Sandbox::Patrol* p : patrols) {
    const std::string& name = p->GetGameObject()->Name;
    ASSERT_GE(p->Arrivals(), 1) << name;
    arrivals += p->Arrivals();
    // The index must be checked before it is used: a negative one would turn into a huge size_t
    // below.
    ASSERT_GE(p->LastArrivalIndex(), 0) << name;
    const Vector3 waypoint = p->Waypoints[static_cast<size_t>(p->LastArrivalIndex())]->Position();
    // The point stored at arrival is used, not the present position, since the agent may have
    // walked on since. Distance along the ground and difference in height have separate limits.
    const Vector3 gap = p->LastArrivalPoint() - waypoint;
    EXPECT_LT(glm::length(Vector3(gap.x, 0.0f, gap.z)), 0.35f) << name << " halted away from its waypoint";
    EXPECT_LT(std::abs(gap.y), 0.3f) << name;
    EXPECT_TRUE(p->GetComponent<Engine::NavMeshAgent>()->IsOnNavMesh()) << name;
  }
  // The patrols' own counts must add up exactly to the counter, while agents_arrived only has to
  // be at least as large.
  EXPECT_EQ(Engine::RunStats::Get("patrol_arrivals"), arrivals);
  EXPECT_GE(Engine::RunStats::Get("agents_arrived"), arrivals);
  EXPECT_GT(highest, 1.4f) << "Walker 1 never got onto the platform";
  EXPECT_LT(farthestOffMesh, 0.1f);
  ExpectCleanLog();
}

TEST_F(PhysicsSandboxTest, LaunchedProjectilesStickInTheWallAndStayThere) {
  Engine::GameObject* wall = Find("Target Wall");
  ASSERT_NE(wall, nullptr);
  Play(Frames);

  std::vector<Sandbox::Sticky*> projectiles = Engine::FindObjectsOfType<Sandbox::Sticky>();
  ASSERT_EQ(projectiles.size(), 3u);
  EXPECT_EQ(Engine::RunStats::Get("projectiles_stuck"), 3);
  std::vector<Vector3> where;
  for (Sandbox::Sticky* p : projectiles) {
    const std::string& name = p->GetGameObject()->Name;
    EXPECT_TRUE(p->IsStuck()) << name;
    EXPECT_EQ(p->GetTransform()->Parent(), wall->GetTransform()) << name;
    const Engine::Rigidbody* body = p->GetComponent<Engine::Rigidbody>();
    EXPECT_TRUE(body->IsKinematic) << name;
    // Compared with exactly zero: a stuck projectile must have its velocity cleared, not merely
    // slowed.
    EXPECT_EQ(glm::length(body->Velocity), 0.0f) << name;
    // Its tip at the wall's face (z = -9.8), at the height it was aimed at.
    const Engine::Bounds bounds = p->GetComponent<Engine::BoxCollider>()->GetBounds();
    // The projectiles fly towards negative z, so the smallest z of the box is the leading end. It
    // may lie between -9.85 and -9.75.
    EXPECT_NEAR(bounds.Min().z, -9.8f, 0.05f) << name;
    EXPECT_NEAR(p->GetTransform()->Position().y, 1.5f, 0.1f) << name;
    where.push_back(p->GetTransform()->Position());
  }
  // The three aim points lie 0.75 m apart along the wall.
  std::sort(where.begin(), where.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x; });
  // Sorting by x frees these checks from the order in which the objects were found.
  EXPECT_NEAR(where[0].x, -0.75f, 0.1f);
  EXPECT_NEAR(where[1].x, 0.0f, 0.1f);
  EXPECT_NEAR(where[2].x, 0.75f, 0.1f);

  // A second later not one has moved.
  std::vector<Vector3> before;
  // Taken in the order of projectiles, not of the sorted list, so that the same index means the
  // same projectile in the loop below.
  for (Sandbox::Sticky* p : projectiles) before.push_back(p->GetTransform()->Position());
  Play(60);
  for (size_t i = 0; i < projectiles.size(); ++i)
    EXPECT_LT(glm::distance(projectiles[i]->GetTransform()->Position(), before[i]), 1e-4f);
  ExpectCleanLog();
}

TEST_F(PhysicsSandboxTest, WindmillTurnsOnItsLoopAndStopsWhenTold) {
  Engine::GameObject* windmill = Find("Windmill");
  ASSERT_NE(windmill, nullptr);
  auto* animator = windmill->GetComponent<Engine::Animator>();
  ASSERT_NE(animator, nullptr);
  Engine::Transform* rotor = windmill->GetTransform()->Find("Rotor");
  ASSERT_NE(rotor, nullptr);
  const Vector3 rotorPosition = rotor->LocalPosition();

  // One turn in four seconds: a quarter turn after one second, three quarters after fifteen.
  Play(60);
  // At 90 degrees a second one frame turns the rotor by 1.5 degrees, so the limit of 2 allows an
  // offset of one frame but not of two.
  EXPECT_LT(Engine::Quat::Angle(rotor->LocalRotation(), Engine::Quat::Euler(0, 0, 90)), 2.0f);
  // Together with the first 60 frames this makes 900, or 15 seconds.
  Play(Frames - 60);
  const Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("Turn"));
  EXPECT_TRUE(info.Loop);
  // Normalized time also counts the finished loops: 15 s / 4 s = 3.75, and the 0.75 left over is
  // the 270 degrees expected below.
  EXPECT_NEAR(info.NormalizedTime, 3.75f, 0.01f);
  EXPECT_LT(Engine::Quat::Angle(rotor->LocalRotation(), Engine::Quat::Euler(0, 0, 270)), 2.0f);
  EXPECT_EQ(rotor->LocalPosition(), rotorPosition); // turns in place

  animator->SetBool("Running", false);
  Play(60);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Still"));
  // The angle is read only after a second in which the change of state can finish. If the rotor
  // still turned at its old speed, the next second would move it by 90 degrees.
  const Engine::Quaternion halted = rotor->LocalRotation();
  Play(60);
  EXPECT_LT(Engine::Quat::Angle(rotor->LocalRotation(), halted), 0.01f);
  ExpectCleanLog();
}

} // namespace
} // namespace Tests
