/*
 * Answers questions about a unit's AI by casting down from the model to its agent and asking the
 * agent for one kind of action. A unit that is no soldier, or has no agent of the expected type,
 * gives false instead of an error.
 */
#include "game/scenario/UnitThreat.h"

#include "game/ai/AgentBase.h"
#include "game/ai/AttackAction.h"
#include "game/ai/MoveActions.h"
#include "game/combat/HumanModel.h"

namespace Game::Scenario {

namespace {

AI::AgentBase* AgentOf(const Models::ModelBase& unit) {
  const auto* soldier = dynamic_cast<const Models::HumanModel*>(&unit);
  return soldier ? dynamic_cast<AI::AgentBase*>(soldier->Agent().get()) : nullptr;
}

} // namespace

bool UnitThreat::HasAttackAction(const Models::HumanModel& soldier) {
  AI::AgentBase* agent = AgentOf(soldier);
  return agent && agent->TryGetAction<AI::AttackAction>();
}

bool UnitThreat::SetMoveTarget(const Models::ModelBase& unit, const Engine::Vector3& position) {
  AI::AgentBase* agent = AgentOf(unit);
  AI::MoveAction* move = agent ? agent->TryGetAction<AI::MoveAction>() : nullptr;
  if (!move) return false;
  move->SetMoveTarget(position);
  return true;
}

} // namespace Game::Scenario
