/*
 * Keeps a unit walking between randomly drawn waypoints. GetState decides whether the unit patrols
 * and leaves the animation in Anim, and the inherited Run then shows it, draws a waypoint when one
 * is needed and renews the agent's destination. GetState therefore has to come before Run in a
 * step. The hurt test is a free function because other actions use it too.
 */
#include "game/ai/PatrolActions.h"

#include "game/ai/UnitNavigation.h"
#include "game/ai/UnitQueries.h"
#include "game/combat/HumanModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Game::AI {

// A null model or one that is not destructible counts as unhurt. With a maximum of 100, 99.995 is
// still unhurt, while 99.9 and 100.5 are both hurt because the sign is dropped.
bool IsHurt(const Models::ModelBase* model) {
  const auto* destructible = model ? model->AsDestructible() : nullptr;
  return destructible && std::fabs(destructible->Health() - destructible->MaxHealth) > 0.01f;
}

// ---- PatrolAction ----------------------------------------------------------------------------

PatrolAction::PatrolAction(Models::ModelBase* model)
    : AgentAction(model), WaypointHolder(Game::AI::WaypointHolder::First()),
      _human(dynamic_cast<Models::HumanModel*>(model)), _agent(UnitNavigation::Agent(model)) {}

bool PatrolAction::GetState() {
  Anim = Views::AnimStates::Walk;
  return true;
}

void PatrolAction::Run() {
  Engine::NavMeshAgent* agent = Agent();
  UnitNavigation::Resume(agent);
  Game::AI::WaypointHolder* holder = WaypointHolder.Get();
  if (!holder) return;
  const auto& points = holder->Waypoints;
  if (points.empty()) {
    // Nothing to walk to: stand still rather than wander after an old destination.
    if (!_reportedEmpty) {
      Engine::Log::Error("PatrolAction: the waypoint holder \"{}\" has no waypoints; the unit stays idle",
                         holder->GetGameObject()->Name);
      _reportedEmpty = true;
    }
    UnitNavigation::Halt(agent);
    if (_human) _human->SetAnimState(Views::AnimStates::Idle);
    return;
  }
  if (_human) _human->SetAnimState(Anim);
  const int count = static_cast<int>(points.size());
  // The initial -1 and an index beyond the current list both lead to a fresh draw. The upper bound
  // is exclusive, so three waypoints give 0, 1 or 2.
  if (CurrentWaypoint < 0 || CurrentWaypoint >= count) {
    CurrentWaypoint = Engine::Random::Range(0, count);
  } else if (glm::length(UnitQueries::Position(Model) - points[static_cast<size_t>(CurrentWaypoint)]) <
             WaypointReach) {
    // The same waypoint may come up again; the unit is then still within reach and the next Run
    // draws once more.
    CurrentWaypoint = Engine::Random::Range(0, count);
  }
  if (agent) agent->SetDestination(points[static_cast<size_t>(CurrentWaypoint)]);
}

// ---- PatrolRunAction -------------------------------------------------------------------------

bool PatrolRunAction::GetState() {
  const auto* destructible = Model->AsDestructible();
  // Unlike IsHurt this compares exactly, and a model that is not destructible is treated as hurt
  // and runs.
  const bool unhurt = destructible && destructible->Health() == destructible->ViewMaxHealth();
  if (Engine::NavMeshAgent* agent = Agent()) agent->Speed = unhurt ? WalkSpeed : RunSpeed;
  Anim = unhurt ? Views::AnimStates::Walk : Views::AnimStates::Run;
  return true;
}

// ---- PatrolIfNotAttacked ---------------------------------------------------------------------

bool PatrolIfNotAttacked::GetState() {
  if (_isAttacked) return false;
  if (IsHurt(Model)) {
    _isAttacked = true;
    return false;
  }
  Anim = Views::AnimStates::Walk;
  return true;
}

} // namespace Game::AI
