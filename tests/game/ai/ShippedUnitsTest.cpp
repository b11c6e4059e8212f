// The shipped soldier kinds: every pool row of a soldier names a template whose action list
// builds a working agent, and each kind thinks the way its part in a level needs.
#include "game/ai/AttackAction.h"
#include "game/ai/HumanAgent.h"
#include "game/ai/IdleActions.h"
#include "game/ai/MoveActions.h"
#include "game/ai/PatrolActions.h"
#include "game/ai/RangedAttackActions.h"
#include "game/core/ModelBase.h"
#include "game/core/pooling/PoolableObject.h"
#include "game/views/HumanView.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace Tests {
namespace {

using namespace Game::AI;

class ShippedUnitsTest : public EngineTest {};

// The kinds of the actions a kind's template lists, in order.
std::vector<std::type_index> KindsOf(const HumanAgent& agent) {
  std::vector<std::type_index> kinds;
  for (const auto& action : agent.Actions()) kinds.emplace_back(typeid(*action));
  return kinds;
}

TEST_F(ShippedUnitsTest, EverySoldierKindBuildsAnActiveAgentThatFitsItsPart) {
  const std::map<std::string, std::vector<std::type_index>> expected = {
      {"Paladin",
       {typeid(AttackAction), typeid(MoveAction), typeid(MoveToClosestDestructible), typeid(IdleAction)}},
      {"PaladinArmored",
       {typeid(AttackAction), typeid(MoveAction), typeid(MoveToClosestDestructible), typeid(IdleAction)}},
      {"InfantrySelcuqs",
       {typeid(AttackAction), typeid(MoveAction), typeid(MoveToClosestDestructible), typeid(IdleAction)}},
      {"Ranger", {typeid(RangedAttackAction), typeid(MoveAction), typeid(IdleAction)}},
      {"RangerTraining", {typeid(TrainingRangedAttackAction), typeid(IdleAction)}},
      {"RangerWatchman", {typeid(RangedIntervalAttackAction), typeid(IdleAction)}},
      {"RangerPatrol", {typeid(RangedAttackAction), typeid(PatrolRunAction)}},
      {"GuardSelcuqs", {typeid(AttackAction), typeid(MoveToClosestDestructibleInRange), typeid(IdleAction)}},
      {"Patrol",
       {typeid(AttackAction), typeid(PatrolIfNotAttacked), typeid(MoveToClosestDestructible),
        typeid(IdleAction)}},
      {"Assassin",
       {typeid(AttackAction), typeid(IdleIfNotAttackedAction), typeid(MoveToClosestDestructible),
        typeid(IdleAction)}},
  };
  int soldiers = 0;
  for (const auto& row : Engine::Resources::LoadAll<Game::Pooling::PoolableObject>("PoolableObjects")) {
    if (row->ModelType != "Models.HumanModel") continue;
    ++soldiers;
    const std::string kind = Game::Pooling::PoolableTypeName(row->PoolableType);
    Engine::GameObject* tpl = Engine::Resources::LoadTemplate("Views/" + row->VariantName);
    ASSERT_NE(tpl, nullptr) << kind;
    auto* view = tpl->GetComponent<Views::HumanView>();
    ASSERT_NE(view, nullptr) << kind;
    auto model = std::make_shared<Models::ModelBase>();
    HumanAgent agent;
    agent.Init(model.get(), view->AgentActions);
    EXPECT_TRUE(agent.IsActive()) << kind << " lists an unknown action";
    EXPECT_FALSE(agent.Actions().empty()) << kind;
    if (auto it = expected.find(kind); it != expected.end()) {
      EXPECT_EQ(KindsOf(agent), it->second) << kind;
    }

    // A walk counts as arrived within half a unit, so the agent must stop closer than that.
    auto* nav = tpl->GetComponent<Engine::NavMeshAgent>();
    ASSERT_NE(nav, nullptr) << kind;
    EXPECT_LT(nav->StoppingDistance, MoveAction::ArrivalDistance) << kind;
    EXPECT_GT(nav->Speed, 0.0f) << kind;
    // A bow kind shoots from a point clear of its own body.
    if (agent.TryGetAction<RangedAttackAction>()) {
      ASSERT_NE(view->RangedAttackPos.Get(), nullptr) << kind;
      EXPECT_GT(view->RangedAttackPos->LocalPosition().z, 0.6f) << kind;
    }
  }
  EXPECT_GE(soldiers, static_cast<int>(expected.size()));
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

} // namespace
} // namespace Tests
