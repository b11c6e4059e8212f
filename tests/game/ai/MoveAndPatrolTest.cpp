// Moving, guarding, patrolling and idling, on a real navigation mesh.
#include "AITestKit.h"

#include "game/ai/AttackAction.h"
#include "game/ai/IdleActions.h"
#include "game/ai/MoveActions.h"
#include "game/ai/PatrolActions.h"
#include "game/views/HumanView.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Engine::Vector3;
using Game::AI::MoveAction;
using Game::AI::MoveToClosestDestructible;
using Game::AI::MoveToClosestDestructibleInRange;
using Game::AI::PatrolAction;
using Models::Side;

// Soldiers are given a list of action type names and then driven in one of two ways. Some tests
// call GetState() or Tick() themselves to look at a single decision, others let seconds of
// simulation pass and check where the unit ended up and what it plays. GetState() is more than a
// query: it can empty a target position and stop or release the navigation agent, so the order and
// number of calls matter. The patrol tests share this square route, whose corners lie 16 apart
// around the origin.
const char* const Waypoints = R"({"name": "Waypoints", "components": [{"type": "Game.AI.WaypointHolder"}],
  "children": [{"name": "A", "position": [-8, 0, -8]}, {"name": "B", "position": [8, 0, -8]},
               {"name": "C", "position": [8, 0, 8]}, {"name": "D", "position": [-8, 0, 8]}]})";

Engine::NavMeshAgent* NavOf(const Models::HumanModel& unit) { return unit.HumanView()->NavigationAgent(); }

// Distance on the ground plane only, so a height difference between a unit and a flat target point
// does not eat into the tolerance. From (3, 7, 4) to the origin it gives 5.
float Flat(const Vector3& a, const Vector3& b) { return glm::length(Vector3(a.x - b.x, 0.0f, a.z - b.z)); }

class MoveActionTest : public AITest {};

TEST_F(MoveActionTest, ATargetWithinHalfAUnitStopsTheUnitAtOnceAndThenTheMoveDeclines) {
  LoadLevel("", false);
  auto unit = Soldier(Side::Red, {2, 0, 2}, {"Game.AI.MoveAction"});
  auto* move = ActionOf<MoveAction>(*unit);
  EXPECT_FALSE(move->GetState()) << "nothing to do without a target";
  // 0.3 along x from the unit, so inside the half unit that counts as arrived.
  move->SetMoveTarget(Vector3(2.3f, 0, 2));
  Tick();
  EXPECT_TRUE(NavOf(*unit)->IsStopped());
  EXPECT_EQ(AnimOf(*unit), Views::AnimStates::Idle);
  EXPECT_TRUE(move->TargetPosition.has_value()) << "emptied by the next evaluation";
  EXPECT_FALSE(move->GetState());
  EXPECT_FALSE(move->TargetPosition.has_value());
}

TEST_F(MoveActionTest, AUnitWalksToItsTargetAndAnAttackThatStopsItCancelsTheMove) {
  LoadLevel();
  auto unit =
      Soldier(Side::Red, {-6, 0, 0}, {"Game.AI.AttackAction", "Game.AI.MoveAction", "Game.AI.IdleAction"});
  auto* move = AgentOf(*unit).TryGetAction<MoveAction>();
  ASSERT_NE(move, nullptr);
  move->SetMoveTarget(Vector3(6, 0, 0));
  Seconds(0.5);
  EXPECT_EQ(AnimOf(*unit), Views::AnimStates::Walk);
  // 12 units to cover in 8.5 s altogether: to come within 0.6 of the target the unit must average
  // at least 11.4 / 8.5 = 1.34 units per second.
  Seconds(8.0);
  EXPECT_LT(Flat(unit->Transform()->Position(), {6, 0, 0}), 0.6f);
  EXPECT_FALSE(move->TargetPosition.has_value());
  EXPECT_EQ(AnimOf(*unit), Views::AnimStates::Idle);

  // Sent back with an enemy at its side: the strike stops it and the move is dropped.
  move->SetMoveTarget(Vector3(-6, 0, 0));
  // About 1.1 from the unit, so the two can fight without either walking far.
  auto enemy = Soldier(Side::Blue, {5, 0, 0.5f}, {"Game.AI.WaveAttackAction"});
  Seconds(4.0);
  // At the pace proven above, an unhindered walk of 4 s would have brought the unit from x = 6 to
  // below x = 1.
  EXPECT_GT(unit->Transform()->Position().x, 4.0f);
  EXPECT_LT(enemy->Health(), 100.0f);
  // Once the fight is over the move is evaluated again and finds its agent stopped.
  enemy->Hit(1000.0f, nullptr, 1);
  Seconds(2.0);
  EXPECT_FALSE(move->TargetPosition.has_value());
  EXPECT_GT(unit->Transform()->Position().x, 4.0f) << "it does not walk on";
}

TEST_F(MoveActionTest, TheHuntIgnoresAnEnemyItCannotReach) {
  // The box is 1 high and centred at y = -0.5, so its top is level with y = 0. It spans x = 37 to
  // 43, which puts the stranded soldier at x = 38 on top of it.
  LoadLevel(R"({"name": "Island", "position": [40, -0.5, 0],
    "components": [{"type": "Engine.BoxCollider", "Size": [6, 1, 6]}, {"type": "Engine.NavigationStatic"}]})",
            false);
  auto hunter = Soldier(Side::Red, {15, 0, 0}, {"Game.AI.MoveToClosestDestructible"});
  auto stranded = Soldier(Side::Blue, {38, 0, 0}, {});   // 23 away, on the island
  auto reachable = Soldier(Side::Blue, {-12, 0, 0}, {}); // 27 away
  // The stranded enemy has mesh under its feet, so it must be turned down for the missing path.
  // Without this check the test could pass merely because the enemy stood off the mesh.
  ASSERT_TRUE(NavOf(*stranded)->IsOnNavMesh());
  auto* hunt = ActionOf<MoveToClosestDestructible>(*hunter);
  EXPECT_TRUE(hunt->GetState());
  // The stranded enemy is 4 nearer, so a choice by distance alone would fail here.
  EXPECT_EQ(hunt->TargetModel(), reachable.get());
  ASSERT_TRUE(hunt->TargetPosition.has_value());
  EXPECT_LT(glm::distance(*hunt->TargetPosition, Vector3(-12, 0, 0)), 1e-3f);

  // With nobody left to reach, the hunt stops the unit and declines.
  reachable->Hit(1000.0f, nullptr, 1);
  Tick();
  EXPECT_FALSE(hunt->GetState());
  EXPECT_EQ(hunt->TargetModel(), nullptr);
  EXPECT_TRUE(NavOf(*hunter)->IsStopped());
}

TEST_F(MoveActionTest, AGuardChasesOnlyEnemiesStrictlyInsideItsCircle) {
  LoadLevel("", false);
  auto guard = Soldier(Side::Red, {5, 0, 5}, {"Game.AI.MoveToClosestDestructibleInRange"});
  auto* post = ActionOf<MoveToClosestDestructibleInRange>(*guard);
  auto enemy = Soldier(Side::Blue, {10, 0, 5}, {}); // exactly 5 from the post
  EXPECT_FALSE(post->GetState());
  EXPECT_LT(glm::distance(post->InitialPosition(), Vector3(5, 0, 5)), 1e-3f);
  // Now 4.9 from the post. Together with the refusal at exactly 5 this pins the comparison to
  // strictly less than 5.
  enemy->Transform()->SetPosition({9.9f, 0, 5});
  EXPECT_TRUE(post->GetState());
  ASSERT_TRUE(post->TargetPosition.has_value());
  EXPECT_LT(glm::distance(*post->TargetPosition, Vector3(9.9f, 0, 5)), 1e-3f);
  EXPECT_FALSE(NavOf(*guard)->IsStopped());
}

TEST_F(MoveActionTest, AGuardCloseToItsPostStaysAndOneFartherAwayWalksBack) {
  LoadLevel("", false);
  auto guard = Soldier(Side::Red, {5, 0, 5}, {"Game.AI.MoveToClosestDestructibleInRange"});
  auto* post = ActionOf<MoveToClosestDestructibleInRange>(*guard);
  // The post is taken no later than this call. The loop below moves the unit, yet (5, 0, 5) has to
  // remain the place it returns to.
  ASSERT_FALSE(post->GetState());
  struct Case {
    float Offset;
    bool Walks;
  };
  // The two offsets enclose the distance from which the guard walks back: 0.2 is still at the
  // post, 0.3 is not.
  for (const Case& c : {Case{0.2f, false}, Case{0.3f, true}}) {
    // Released before each case, so that at 0.2 the stop can only come from GetState() and not
    // from an earlier evaluation.
    NavOf(*guard)->SetIsStopped(false);
    guard->Transform()->SetPosition({5 + c.Offset, 0, 5});
    EXPECT_EQ(post->GetState(), c.Walks) << c.Offset;
    EXPECT_EQ(NavOf(*guard)->IsStopped(), !c.Walks) << c.Offset;
    if (c.Walks) {
      EXPECT_LT(glm::distance(*post->TargetPosition, Vector3(5, 0, 5)), 1e-3f);
    }
  }
}

TEST_F(MoveActionTest, AGuardReturnsToItsPostAndFacesTheWayItFirstFaced) {
  LoadLevel();
  auto guard =
      Soldier(Side::Red, {5, 0, 5},
              {"Game.AI.AttackAction", "Game.AI.MoveToClosestDestructibleInRange", "Game.AI.IdleAction"});
  // Turned before the first step and before an enemy exists, so that this is the facing the action
  // starts from.
  guard->Transform()->SetRotation(Engine::Quat::Euler(0, -90, 0)); // facing -x
  StepPhysics(1);
  // 3 off on both axes is 4.24 from the post, inside the circle of 5.
  auto enemy = Soldier(Side::Blue, {8, 0, 8}, {"Game.AI.WaveAttackAction"});
  Seconds(3.0);
  EXPECT_LT(Flat(guard->Transform()->Position(), {8, 0, 8}), 1.6f) << "chased the intruder";
  enemy->Hit(1000.0f, nullptr, 1);
  Seconds(6.0);
  EXPECT_LT(Flat(guard->Transform()->Position(), {5, 0, 5}), 0.6f);
  // 0.99 allows about 8 degrees. The straight way home from (8, 0, 8) runs diagonally and would
  // score only 0.71, so the guard has to turn after arriving.
  EXPECT_GT(glm::dot(guard->Transform()->Forward(), Vector3(-1, 0, 0)), 0.99f);
}

TEST_F(MoveActionTest, AnIdlerUntilHurtStandsStillThenHunts) {
  LoadLevel();
  auto idler =
      Soldier(Side::Red, {0, 0, 0}, {"Game.AI.IdleIfNotAttackedAction", "Game.AI.MoveToClosestDestructible"});
  auto enemy = Soldier(Side::Blue, {10, 0, 0}, {"Game.AI.WaveAttackAction"});
  Seconds(3.0);
  EXPECT_LT(Flat(idler->Transform()->Position(), {0, 0, 0}), 0.01f);
  EXPECT_EQ(AnimOf(*idler), Views::AnimStates::Idle);
  idler->Hit(5.0f, enemy, 1);
  Seconds(3.0);
  EXPECT_LT(idler->Transform()->Position().x - 0.0f, 9.0f);
  EXPECT_GT(idler->Transform()->Position().x, 3.0f) << "walking to the enemy once hurt";
  // Healed, it still never idles again.
  idler->Heal(5.0f);
  auto* idle = ActionOf<Game::AI::IdleIfNotAttackedAction>(*idler);
  // The heal gives back the 5 points of the hit, so the refusal must come from remembering the
  // hurt and not from comparing health.
  EXPECT_FALSE(idle->GetState());
}

class PatrolActionTest : public AITest {};

TEST_F(PatrolActionTest, APatrolWalksFromWaypointToRandomWaypoint) {
  LoadLevel(Waypoints);
  auto patrol = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.PatrolAction"});
  auto* walk = ActionOf<PatrolAction>(*patrol);
  ASSERT_NE(walk->WaypointHolder.Get(), nullptr);
  // -1 stands for no waypoint picked yet; other values index the holder's Waypoints.
  EXPECT_EQ(walk->CurrentWaypoint, -1);
  std::vector<int> visited;
  // 40 s at 50 steps per second.
  for (int i = 0; i < 40 * 50; ++i) {
    const int before = walk->CurrentWaypoint;
    StepPhysics(1);
    // A pick is noticed by the index changing, so one that drew the same waypoint again would not
    // be counted.
    if (walk->CurrentWaypoint != before) {
      // A new pick happens only at the start or within 2 of the waypoint walked to.
      if (before >= 0) {
        // The position is read after the step in which the index changed, and measured against the
        // old waypoint, not the new one.
        EXPECT_LT(Flat(patrol->Transform()->Position(),
                       walk->WaypointHolder->Waypoints[static_cast<size_t>(before)]),
                  2.0f);
      }
      visited.push_back(walk->CurrentWaypoint);
    }
  }
  // The pick at the start counts too, so three picks mean two waypoints were reached: 11.3 units
  // from the centre to a corner, then at least 16 between corners, less the 2 of slack at each.
  EXPECT_GE(visited.size(), 3u);
  EXPECT_EQ(AnimOf(*patrol), Views::AnimStates::Walk);
}

TEST_F(PatrolActionTest, APatrolWithoutWaypointsStandsIdleAndSaysSoOnce) {
  LoadLevel(R"({"name": "Empty Route", "components": [{"type": "Game.AI.WaypointHolder"}]})");
  auto patrol = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.PatrolAction"});
  Seconds(2.0);
  // 2 s are 100 steps, so an error logged per evaluation would give far more than one.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
  EXPECT_TRUE(Log.ContainsPart("\"Empty Route\" has no waypoints"));
  EXPECT_EQ(AnimOf(*patrol), Views::AnimStates::Idle);
  EXPECT_LT(Flat(patrol->Transform()->Position(), {0, 0, 0}), 0.01f);
  EXPECT_EQ(ActionOf<PatrolAction>(*patrol)->CurrentWaypoint, -1);
}

TEST_F(PatrolActionTest, ARunningPatrolWalksWhileWholeAndRunsOnceHurtAlsoForOtherMoves) {
  LoadLevel(Waypoints);
  auto patrol = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.MoveAction", "Game.AI.PatrolRunAction"});
  Seconds(1.0);
  EXPECT_FLOAT_EQ(NavOf(*patrol)->Speed, 1.0f);
  EXPECT_EQ(AnimOf(*patrol), Views::AnimStates::Walk);
  // A single point of damage is enough to switch from walking to running.
  patrol->Hit(1.0f, nullptr, 1);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(NavOf(*patrol)->Speed, 3.0f);
  EXPECT_EQ(AnimOf(*patrol), Views::AnimStates::Run);
  // Measured on the agent's real velocity: a unit still held to a speed of 1 could not pass 2.
  EXPECT_GT(glm::length(NavOf(*patrol)->Velocity()), 2.0f);

  // A move set from outside takes over and keeps the running speed.
  ActionOf<MoveAction>(*patrol)->SetMoveTarget(Vector3(0, 0, 12));
  Seconds(1.0);
  EXPECT_FLOAT_EQ(NavOf(*patrol)->Speed, 3.0f);
  // MoveAction plays its own walk animation but leaves the agent's Speed as the patrol set it, so
  // the unit covers ground at running pace while showing Walk.
  EXPECT_EQ(AnimOf(*patrol), Views::AnimStates::Walk);
  EXPECT_GT(glm::length(NavOf(*patrol)->Velocity()), 2.0f);
}

TEST_F(PatrolActionTest, APatrolUntilHurtNeverPatrolsAgainEvenHealed) {
  LoadLevel(Waypoints);
  auto patrol = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.PatrolIfNotAttacked", "Game.AI.IdleAction"});
  auto* walk = ActionOf<Game::AI::PatrolIfNotAttacked>(*patrol);
  EXPECT_TRUE(walk->GetState());
  patrol->SetHealth(patrol->Health() - 0.005f); // within the 0.01 tolerance: still whole
  EXPECT_TRUE(walk->GetState());
  patrol->Hit(10.0f, nullptr, 1);
  EXPECT_FALSE(walk->GetState());
  // Restores both losses, 0.005 and 10, so the unit is whole again and only the memory of the hit
  // can make the patrol decline.
  patrol->Heal(10.005f);
  EXPECT_FALSE(walk->GetState());
}

} // namespace
} // namespace Tests
