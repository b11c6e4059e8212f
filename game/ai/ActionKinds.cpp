// The action kinds level data names in a unit view's AgentActions list.
#include "game/ai/AttackAction.h"
#include "game/ai/IdleActions.h"
#include "game/ai/MoveActions.h"
#include "game/ai/PatrolActions.h"
#include "game/ai/RangedAttackActions.h"

using namespace Game::AI;

// The dotted name is the key that AgentAction::Create looks up, so renaming an entry breaks every
// action list that still uses the old name: HumanAgent::Init reports it and leaves the unit
// inactive. The macro builds a helper function's name from __LINE__, so two entries must not share
// a source line.
QUIVER_AGENT_ACTION(AttackAction, "Game.AI.AttackAction") { type.Base<AgentAction>(); }
QUIVER_AGENT_ACTION(RangedAttackAction, "Game.AI.RangedAttackAction") { type.Base<AttackAction>(); }
QUIVER_AGENT_ACTION(RangedIntervalAttackAction, "Game.AI.RangedIntervalAttackAction") {
  type.Base<RangedAttackAction>();
}
QUIVER_AGENT_ACTION(TrainingRangedAttackAction, "Game.AI.TrainingRangedAttackAction") {
  type.Base<RangedAttackAction>();
}
// Derives straight from AgentAction although it sits beside the idle kinds, so
// TryGetAction<IdleAction> does not find it.
QUIVER_AGENT_ACTION(WaveAttackAction, "Game.AI.WaveAttackAction") { type.Base<AgentAction>(); }
QUIVER_AGENT_ACTION(MoveAction, "Game.AI.MoveAction") { type.Base<AgentAction>(); }
QUIVER_AGENT_ACTION(MoveToClosestDestructible, "Game.AI.MoveToClosestDestructible") {
  type.Base<MoveAction>();
}
QUIVER_AGENT_ACTION(MoveToClosestDestructibleInRange, "Game.AI.MoveToClosestDestructibleInRange") {
  type.Base<MoveAction>();
}
QUIVER_AGENT_ACTION(PatrolAction, "Game.AI.PatrolAction") { type.Base<AgentAction>(); }
QUIVER_AGENT_ACTION(PatrolRunAction, "Game.AI.PatrolRunAction") { type.Base<PatrolAction>(); }
QUIVER_AGENT_ACTION(PatrolIfNotAttacked, "Game.AI.PatrolIfNotAttacked") { type.Base<PatrolAction>(); }
QUIVER_AGENT_ACTION(IdleAction, "Game.AI.IdleAction") { type.Base<AgentAction>(); }
// Registered under IdleAction, whose Run it inherits; only its GetState differs.
QUIVER_AGENT_ACTION(IdleIfNotAttackedAction, "Game.AI.IdleIfNotAttackedAction") { type.Base<IdleAction>(); }
