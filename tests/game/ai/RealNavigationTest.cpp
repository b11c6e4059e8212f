// A swordsman on a real navigation mesh walks around a wall to the player standing behind it and
// strikes the player.
#include "AITestKit.h"

#include "game/ai/AttackAction.h"
#include "game/ai/MoveActions.h"

#include "game/ai/UnitNavigation.h"
#include "game/core/AgentPlacement.h"

#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Tests {
namespace {

class RealNavigationTest : public AITest {};

TEST_F(RealNavigationTest, AMeleeUnitWalksAroundAWallToThePlayersFootAndStrikes) {
  // A wall 12 wide and 2 high across the straight line from the unit to the player.
  LoadLevel(R"({"name": "Wall", "position": [0, 1, 4],
    "components": [{"type": "Engine.BoxCollider", "Size": [12, 2, 1]}, {"type": "Engine.NavigationStatic"}]})");
  Engine::RunStats::Clear();
  auto player = Player({0, 1.65f, 8});
  auto swordsman =
      Soldier(Models::Side::Red, {0, 0, 0},
              {"Game.AI.AttackAction", "Game.AI.MoveToClosestDestructible", "Game.AI.IdleAction"});
  const float health = player->Health();
  float widest = 0.0f;
  int firstBlowStep = -1;
  for (int step = 0; step < 20 * 50 && firstBlowStep < 0; ++step) {
    StepPhysics(1);
    widest = std::max(widest, std::fabs(swordsman->Transform()->Position().x));
    if (player->Health() < health) firstBlowStep = step;
  }
  ASSERT_GE(firstBlowStep, 0) << "the player was never struck";
  EXPECT_GT(widest, 6.0f) << "went round the wall's end, not through it";
  EXPECT_FLOAT_EQ(health - player->Health(), 25.0f);
  EXPECT_EQ(Engine::RunStats::Get("melee_blows"), 1);
  // Standing at the player's foot, within reach, facing the player.
  const Engine::Vector3 feet = Models::HumanModel::GetFeetPosition(player.get());
  EXPECT_LT(glm::length(feet - swordsman->Transform()->Position()), 1.5f + 0.5f);
  EXPECT_EQ(AnimOf(*swordsman), Views::AnimStates::Attack);
}

// A sinking body leaves the crowd, which would otherwise take each frame of the sink for a
// hand-placed agent and set it back onto the mesh. The body sinks, and given out again by the
// pool the soldier stands on the mesh once more.
TEST_F(RealNavigationTest, ASinkingBodyLeavesTheCrowdAndTheReusedSoldierRejoinsIt) {
  LoadLevel();
  auto player = Player({0, 1.65f, 12});
  auto fallen = Soldier(Models::Side::Red, {0, 0, 0}, {"Game.AI.IdleAction"});
  Engine::NavMeshAgent* agent = Game::AI::UnitNavigation::Agent(fallen.get());
  ASSERT_NE(agent, nullptr);
  Seconds(0.1);
  ASSERT_TRUE(agent->IsOnNavMesh());
  const size_t crowd = Engine::NavCrowd::AgentCount();

  fallen->Hit(fallen->Health(), nullptr, 1);
  // The sink starts three seconds after the fall.
  Seconds(3.5);
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_EQ(Engine::NavCrowd::AgentCount(), crowd - 1);
  // The sink takes the body half a unit down before the pool takes it back.
  float lowest = 0.0f;
  for (int step = 0; step < 400 && fallen->IsInUse(); ++step) {
    Seconds(0.02);
    lowest = std::min(lowest, fallen->Transform()->Position().y);
  }
  EXPECT_LT(lowest, -0.4f) << "the body did not sink";

  fallen->Release();
  fallen->Allocate();
  fallen->Side.Value(Models::Side::Red);
  Game::Core::AgentPlacement::Place(fallen->View()->GetGameObject(), {0, 0, 0});
  Seconds(0.1);
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_EQ(Engine::NavCrowd::AgentCount(), crowd);
}

} // namespace
} // namespace Tests
