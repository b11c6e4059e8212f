// Agents walking over the baked test level.
#include "NavTestLevel.h"
#include "support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RunStats.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

#include <nlohmann/json.hpp>

#include <random>
#include <vector>

namespace Tests {
namespace {

using Engine::NavMesh;
using Engine::NavMeshAgent;
using Engine::Vector3;

constexpr double Dt = 1.0 / 60.0;

// The position is set before the component is added, so the agent joins the mesh at the place
// asked for and not where a new object starts.
NavMeshAgent* SpawnAgent(const Vector3& position, const char* name = "Agent") {
  Engine::GameObject* go = Engine::GameObject::Create(name);
  go->GetTransform()->SetPosition(position);
  return go->AddComponent<NavMeshAgent>();
}

Vector3 PositionOf(const NavMeshAgent* agent) { return agent->GetTransform()->Position(); }

float Flat(const Vector3& a, const Vector3& b) { return glm::length(Vector3(a.x - b.x, 0.0f, a.z - b.z)); }

// Steps frames until the agent stops having a path, at most `seconds` long; returns frames run.
int WalkUntilArrived(NavMeshAgent* agent, double seconds) {
  // The cast truncates, so 10 s allows about 600 frames. Arriving on the last frame and running
  // out of time both return the limit, which is why callers check HasPath or the position
  // afterwards.
  const int limit = static_cast<int>(seconds / Dt);
  for (int i = 0; i < limit; ++i) {
    Engine::Application::Frame(Dt);
    if (!agent->HasPath()) return i + 1;
  }
  return limit;
}

class NavMeshAgentTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Cleared before each test, so the agent counts can be compared with absolute numbers such as
    // 1 or 4.
    Engine::RunStats::Clear();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test of this fixture
    // runs without a mesh.
    ASSERT_TRUE(TestLevel::Build());
  }
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationAroundTheWallAndSettles) {
  NavMeshAgent* agent = SpawnAgent({-5.0f, 0.0f, 0.0f});
  ASSERT_TRUE(agent->IsOnNavMesh());
  EXPECT_EQ(Engine::RunStats::Get("agents"), 1);
  const Vector3 goal(5.0f, 0.0f, 0.0f);
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_TRUE(agent->HasPath());

  // The remaining distance falls while the agent walks (checked twice a second).
  float last = agent->RemainingDistance();
  EXPECT_GT(last, 10.0f);
  bool facedMotion = false;
  // At most 8 rounds of 30 frames, 4 s of walking; the HasPath check ends the loop early, since a
  // settled agent's distance can no longer fall.
  for (int i = 0; i < 8 && agent->HasPath(); ++i) {
    StepFrames(30, Dt);
    const float now = agent->RemainingDistance();
    EXPECT_LT(now, last) << "after " << (i + 1) * 0.5 << " s";
    last = now;
    const Vector3 v = agent->Velocity();
    // A slow or zero velocity has no useful direction, and normalizing zero would divide by zero.
    // Above 1 m/s, a dot product over 0.95 means facing within about 18 degrees of the motion.
    if (glm::length(v) > 1.0f)
      facedMotion = facedMotion || glm::dot(agent->GetTransform()->Forward(), glm::normalize(v)) > 0.95f;
  }
  EXPECT_TRUE(facedMotion);

  WalkUntilArrived(agent, 10.0);
  ASSERT_FALSE(agent->HasPath());
  EXPECT_LT(Flat(PositionOf(agent), goal), 0.05f);
  EXPECT_LT(agent->RemainingDistance(), 0.05f);
  EXPECT_EQ(glm::length(agent->Velocity()), 0.0f);
  EXPECT_EQ(Engine::RunStats::Get("agents_arrived"), 1);

  // No drifting or jitter once there, even with the same destination asked for every frame (as
  // game code does).
  const Vector3 rest = PositionOf(agent);
  const Engine::Quaternion heading = agent->GetTransform()->Rotation();
  for (int i = 0; i < 120; ++i) {
    // Asking again for a goal already reached must succeed without starting a new walk; otherwise
    // the position or heading would change, or the arrival count would go past 1.
    EXPECT_TRUE(agent->SetDestination(goal));
    StepFrames(1, Dt);
  }
  EXPECT_EQ(PositionOf(agent), rest);
  EXPECT_EQ(agent->GetTransform()->Rotation(), heading);
  EXPECT_EQ(Engine::RunStats::Get("agents_arrived"), 1);
}

TEST_F(NavMeshAgentTest, SpeedAndAccelerationBoundTheMotion) {
  NavMeshAgent* agent = SpawnAgent({-8.0f, 0.0f, 8.0f});
  agent->Speed = 2.0f;
  agent->Acceleration = 4.0f;
  ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, 8.0f}));
  StepFrames(15, Dt); // a quarter second: at most 1 m/s gained
  EXPECT_LE(glm::length(agent->Velocity()), 1.0f + 0.05f);
  // Top speed is due after 2 / 4 = 0.5 s. By 2.25 s the agent has covered some 4 m of the 16 m, so
  // it is cruising and not yet braking.
  StepFrames(120, Dt);
  EXPECT_NEAR(glm::length(agent->Velocity()), 2.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, TurningIsLimitedByTheAngularSpeed) {
  NavMeshAgent* agent = SpawnAgent({-8.0f, 0.0f, 0.0f});
  agent->GetTransform()->SetRotation(Engine::Quat::LookRotation({0.0f, 0.0f, 1.0f}));
  agent->AngularSpeed = 90.0f;
  ASSERT_TRUE(agent->SetDestination({-8.0f, 0.0f, -8.0f})); // straight behind
  Engine::Quaternion last = agent->GetTransform()->Rotation();
  for (int i = 0; i < 60; ++i) {
    StepFrames(1, Dt);
    const Engine::Quaternion now = agent->GetTransform()->Rotation();
    // 90 degrees per second at 60 frames per second allows 1.5 degrees a frame; the extra 0.01
    // absorbs rounding in the angle.
    ASSERT_LE(Engine::Quat::Angle(last, now), 90.0f * Dt + 0.01f);
    last = now;
  }
  EXPECT_GT(Engine::Quat::Angle(Engine::Quat::LookRotation({0.0f, 0.0f, 1.0f}), last), 80.0f);
  // The half turn needs 2 s, or 120 frames; 60 have run, so 90 more leave 30 to spare.
  StepFrames(90, Dt);
  EXPECT_GT(glm::dot(agent->GetTransform()->Forward(), Vector3(0.0f, 0.0f, -1.0f)), 0.99f);
  // Upright throughout: only the heading turns.
  EXPECT_NEAR(agent->GetTransform()->Up().y, 1.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, StoppedAgentHaltsKeepsItsPathAndResumes) {
  NavMeshAgent* agent = SpawnAgent({-8.0f, 0.0f, 8.0f});
  const Vector3 goal(8.0f, 0.0f, 8.0f);
  ASSERT_TRUE(agent->SetDestination(goal));
  StepFrames(60, Dt);
  agent->SetIsStopped(true);
  // Zeroing the velocity makes the halt immediate, so the position read next must hold exactly;
  // the stop flag alone lets the agent brake, as tested further down.
  agent->SetVelocity(Vector3(0.0f));
  const Vector3 halted = PositionOf(agent);
  StepFrames(60, Dt);
  EXPECT_EQ(PositionOf(agent), halted);
  EXPECT_TRUE(agent->IsStopped());
  EXPECT_TRUE(agent->HasPath());
  // The row z = 8 passes clear of the wall, so the kept path is straight and its length equals the
  // flat distance to the goal.
  EXPECT_NEAR(agent->RemainingDistance(), Flat(halted, goal), 0.1f);

  // Stopping without zeroing the velocity brakes at the agent's acceleration.
  agent->SetIsStopped(false);
  StepFrames(60, Dt);
  agent->SetIsStopped(true);
  const float speed = glm::length(agent->Velocity());
  ASSERT_GT(speed, 3.0f);
  StepFrames(60, Dt);
  EXPECT_EQ(glm::length(agent->Velocity()), 0.0f);

  agent->SetIsStopped(false);
  WalkUntilArrived(agent, 10.0);
  EXPECT_LT(Flat(PositionOf(agent), goal), 0.05f);
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsTheWalkShortOfTheGoal) {
  NavMeshAgent* agent = SpawnAgent({-8.0f, 0.0f, 8.0f});
  agent->StoppingDistance = 2.0f;
  const Vector3 goal(6.0f, 0.0f, 8.0f);
  ASSERT_TRUE(agent->SetDestination(goal));
  WalkUntilArrived(agent, 10.0);
  ASSERT_FALSE(agent->HasPath());
  const float gap = Flat(PositionOf(agent), goal);
  // The route is a straight 14 m, so the walk should end near x = 4 after 12 m. The lower bound
  // catches stopping too late, the upper one too early.
  EXPECT_GT(gap, 1.9f);
  EXPECT_LE(gap, 2.0f + 1e-3f);
  EXPECT_EQ(glm::length(agent->Velocity()), 0.0f);
  const Vector3 rest = PositionOf(agent);
  StepFrames(60, Dt);
  EXPECT_EQ(PositionOf(agent), rest);
}

TEST_F(NavMeshAgentTest, WarpRelocatesAndDropsThePath) {
  NavMeshAgent* agent = SpawnAgent({-5.0f, 0.0f, 0.0f});
  ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 0.0f}));
  StepFrames(10, Dt);

  // The target is 0.4 m above the ground; Warp snaps it to the mesh, so the object ends near y =
  // 0, with 0.15 m of tolerance.
  ASSERT_TRUE(agent->Warp({3.0f, 0.4f, -7.0f}));
  EXPECT_LT(glm::length(PositionOf(agent) - Vector3(3.0f, 0.0f, -7.0f)), 0.15f);
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->RemainingDistance(), 0.0f);
  const Vector3 warped = PositionOf(agent);
  StepFrames(30, Dt);
  EXPECT_LT(glm::length(PositionOf(agent) - warped), 0.01f);

  // The island is mesh too, though out of reach on foot.
  EXPECT_TRUE(agent->Warp(TestLevel::IslandCenter));
  EXPECT_LT(Flat(PositionOf(agent), TestLevel::IslandCenter), 0.01f);
  // Far from any mesh: refused, nothing moves.
  const Vector3 before = PositionOf(agent);
  EXPECT_FALSE(agent->Warp({100.0f, 0.0f, 100.0f}));
  EXPECT_EQ(PositionOf(agent), before);
  EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, MovingTheTransformByHandRelocatesTheAgent) {
  NavMeshAgent* agent = SpawnAgent({-5.0f, 0.0f, 0.0f});
  ASSERT_TRUE(agent->SetDestination({-5.0f, 0.0f, 8.0f}));
  StepFrames(10, Dt);
  agent->GetTransform()->SetPosition({-8.0f, 0.0f, -8.0f});
  StepFrames(1, Dt);
  EXPECT_LT(Flat(PositionOf(agent), {-8.0f, 0.0f, -8.0f}), 0.2f);
  // No new SetDestination is made: the goal set before the move must survive it, and the walk must
  // go on from the new place. Warp, in contrast, drops the path.
  WalkUntilArrived(agent, 10.0);
  EXPECT_LT(Flat(PositionOf(agent), {-5.0f, 0.0f, 8.0f}), 0.05f);
}

TEST_F(NavMeshAgentTest, AgentsNeverLeaveTheMesh) {
  // Agents sent at and beyond the edges and round the wall, some pushed outwards by hand.
  struct Walk {
    Vector3 From, To, Push;
  };
  const Walk walks[] = {
      {{-8, 0, 0}, {-12, 0, 0}, {-6, 0, 0}}, // off the west edge
      {{0, 0, 8}, {0, 0, 12}, {0, 0, 0}},    // beyond the north edge
      {{-3, 0, -3}, {3, 0, 3}, {6, 0, 0}},   // into the wall
      {{8, 0, -8}, {30, 0, 0}, {0, 0, -5}},  // towards the island
      {{-2, 0, 5}, {2, 0, 5}, {0, 0, 0}},    // round the wall's end
  };
  std::vector<NavMeshAgent*> agents;
  for (const Walk& w : walks) {
    NavMeshAgent* agent = SpawnAgent(w.From);
    ASSERT_TRUE(agent->SetDestination(w.To));
    agents.push_back(agent);
  }
  Engine::NavMeshHit hit;
  for (int frame = 0; frame < 600; ++frame) {
    if (frame % 40 == 0 && frame < 200)
      for (size_t i = 0; i < agents.size(); ++i)
        if (glm::length(walks[i].Push) > 0.0f) agents[i]->SetVelocity(walks[i].Push);
    StepFrames(1, Dt);
    for (NavMeshAgent* agent : agents) {
      const Vector3 p = PositionOf(agent);
      ASSERT_TRUE(NavMesh::SamplePosition(p, 0.1f, hit)) << "frame " << frame << " at " << p.x << ", " << p.z;
      ASSERT_LT(std::abs(p.x), TestLevel::GroundHalf);
      ASSERT_LT(std::abs(p.z), TestLevel::GroundHalf);
      ASSERT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < TestLevel::WallHalfLength) << "inside the wall";
    }
  }
  // All settled; the one that went for the island stopped at the edge facing it, which does not
  // count as arriving.
  for (NavMeshAgent* agent : agents) EXPECT_FALSE(agent->HasPath());
  EXPECT_GT(PositionOf(agents[3]).x, 9.0f);
  EXPECT_LT(std::abs(PositionOf(agents[3]).z), 0.5f);
  EXPECT_LT(agents[3]->RemainingDistance(), 0.05f); // what is left of the partial path
  EXPECT_EQ(Engine::RunStats::Get("agents_arrived"), 4);
}

// An agent asked for the same places again and again (game code asks every step) keeps the mesh
// point it found for each; its destination is still the mesh point nearest to what was asked, on
// random targets, and on the new mesh once the level is baked again.
TEST_F(NavMeshAgentTest, RepeatedDestinationsLandWhereAFreshSearchPutsThemAlsoAfterARebake) {
  NavMeshAgent* agent = SpawnAgent({-5.0f, 0.0f, -8.0f});
  ASSERT_TRUE(agent->IsOnNavMesh());
  std::mt19937 random(26);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
  // Beyond the ground's edge and inside the wall, where the moved level below answers otherwise,
  // and random ones.
  std::vector<Vector3> targets = {{12.0f, 0.0f, 3.0f}, {11.5f, 0.5f, -4.0f}, {0.2f, 0.0f, 2.0f}};
  for (int i = 0; i < 12; ++i)
    targets.emplace_back(uniform(-12.0f, 12.0f), uniform(-1.0f, 2.0f), uniform(-12.0f, 12.0f));
  // Each target asked for three steps running, as game code does; the first after the bake is
  // the last before it.
  size_t last = 0;
  auto check = [&](float groundY, bool repeatLast) {
    for (int round = 0; round < 30; ++round) {
      const size_t pick = round == 0 && repeatLast
                              ? last
                              : std::uniform_int_distribution<size_t>(0, targets.size() - 1)(random);
      last = pick;
      const Vector3& target = targets[pick];
      Vector3 fresh;
      const bool found = Engine::NavCrowd::SnapToMesh(target, fresh, true);
      for (int step = 0; step < 3; ++step) {
        ASSERT_EQ(agent->SetDestination(target), found) << target.x << " " << target.z;
        if (found) {
          EXPECT_LT(glm::length(agent->Destination() - fresh), 1e-3f) << target.x << " " << target.z;
          EXPECT_NEAR(agent->Destination().y, groundY, 0.2f);
        }
        Engine::Application::Frame(Dt);
      }
    }
  };
  check(0.0f, false);
  // Last before the bake: the point beyond the old edge, which the moved ground now covers.
  ASSERT_TRUE(agent->SetDestination(targets[0]));
  last = 0;
  // The same level moved a metre up and four across: the points kept from the old mesh (at its
  // edges above all) no longer hold.
  Engine::GameObject* level = Engine::FindObjectByName("Level");
  ASSERT_NE(level, nullptr);
  level->GetTransform()->SetPosition({4.0f, 1.0f, 0.0f});
  ASSERT_TRUE(NavMesh::Bake());
  ASSERT_TRUE(agent->IsOnNavMesh());
  check(1.0f, true);
}

TEST_F(NavMeshAgentTest, GameTimeDrivesTheAgents) {
  NavMeshAgent* agent = SpawnAgent({-8.0f, 0.0f, 8.0f});
  ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, 8.0f}));
  const Vector3 start = PositionOf(agent);
  EXPECT_LT(glm::length(start - Vector3(-8.0f, 0.0f, 8.0f)), 1e-3f);
  Engine::Time::SetTimeScale(0.0f);
  StepFrames(60, Dt);
  EXPECT_EQ(PositionOf(agent), start);
  Engine::Time::SetTimeScale(1.0f);
  StepFrames(60, Dt);
  EXPECT_GT(PositionOf(agent).x, -6.0f);
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheCrowdAndReturnsWhereItsObjectIs) {
  NavMeshAgent* agent = SpawnAgent({-5.0f, 0.0f, 5.0f});
  ASSERT_TRUE(agent->IsOnNavMesh());
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
  EXPECT_EQ(Engine::RunStats::Get("agents"), 0);
  agent->GetTransform()->SetPosition({-3.0f, 0.0f, -8.0f});
  // Enabling puts the agent back at once, before any frame runs, at the object's current position
  // and not where it was when disabled.
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_EQ(Engine::RunStats::Get("agents"), 1);
  StepFrames(5, Dt);
  EXPECT_LT(Flat(PositionOf(agent), {-3.0f, 0.0f, -8.0f}), 0.01f);
}

// Bakes nothing in SetUp, so each test decides when a mesh appears.
class NavMeshAgentWithoutMeshTest : public EngineTest {};

TEST_F(NavMeshAgentWithoutMeshTest, AgentIsOffTheMeshUntilOneIsBaked) {
  NavMeshAgent* agent = SpawnAgent({-5.0f, 0.0f, 5.0f});
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
  EXPECT_FALSE(agent->HasPath());
  EXPECT_FALSE(agent->Warp({0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(agent->RemainingDistance(), 0.0f);
  EXPECT_EQ(agent->Velocity(), Vector3(0.0f));
  StepFrames(30, Dt);
  EXPECT_EQ(PositionOf(agent), Vector3(-5.0f, 0.0f, 5.0f));

  ASSERT_TRUE(TestLevel::Build());
  // The agent spawned earlier has to pick up the new mesh by itself: no frame runs and it is not
  // re-enabled between the bake and this check.
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));

  NavMesh::Clear();
  EXPECT_FALSE(agent->IsOnNavMesh());
  // Here a destination was accepted and its mesh then vanished, so the distance is reported as
  // Infinity; before the bake, with no destination accepted, it was 0.
  EXPECT_EQ(agent->RemainingDistance(), Engine::Mathf::Infinity);
  StepFrames(10, Dt);
}

TEST_F(NavMeshAgentWithoutMeshTest, AgentFromASceneFileWalksOnTheBakedMesh) {
  nlohmann::json doc = {
      {"settings", {{"navigation", {{"agentRadius", 0.4}}}}},
      {"objects",
       {{{"name", "Ground"},
         {"position", {0, -0.5, 0}},
         {"components",
          {{{"type", "Tests.TestBoxShape"}, {"Size", {20, 1, 20}}}, {{"type", "Engine.NavigationStatic"}}}}},
        {{"name", "Soldier"},
         {"position", {-4, 0, 0}},
         {"components",
          {{{"type", "Engine.NavMeshAgent"},
            {"Speed", 5.0},
            {"StoppingDistance", 0.5},
            {"UpdateRotation", false}}}}}}}};
  LoadSceneFromJson("AgentScene", doc.dump());
  auto* agent = Engine::FindObjectOfType<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FLOAT_EQ(agent->Speed, 5.0f);
  ASSERT_TRUE(agent->IsOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({4.0f, 0.0f, 0.0f}));
  StepFrames(60, Dt);
  EXPECT_NEAR(glm::length(agent->Velocity()), 5.0f, 0.1f);
  EXPECT_EQ(agent->GetTransform()->Rotation(), Engine::Quat::Identity());
}

} // namespace
} // namespace Tests
