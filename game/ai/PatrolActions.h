#pragma once
// Patrols walk from waypoint to waypoint of the scene's waypoint holder, picking each next one at
// random once within 2 of the current. The run kind walks at speed 1 while unhurt and runs at 3
// once hurt; the "if not attacked" kind patrols only until the unit is first hurt.
#include "game/ai/AgentAction.h"
#include "game/ai/WaypointHolder.h"

#include "engine/core/Object.h"

#include "game/views/AnimStates.h"

namespace Engine {
class NavMeshAgent;
}
namespace Models {
class HumanModel;
}

namespace Game::AI {

class PatrolAction : public AgentAction {
public:
  static constexpr float WaypointReach = 2.0f;

  explicit PatrolAction(Models::ModelBase* model);

  bool GetState() override;
  // A holder without waypoints leaves the unit idle (and says so once).
  void Run() override;

  Engine::Ref<Game::AI::WaypointHolder> WaypointHolder;
  int CurrentWaypoint = -1;
  Views::AnimStates Anim = Views::AnimStates::Walk;
  Engine::NavMeshAgent* Agent() const { return _agent.Get(); }

protected:
  Models::HumanModel* Human() const { return _human; }

private:
  Models::HumanModel* _human = nullptr;
  Engine::Ref<Engine::NavMeshAgent> _agent;
  bool _reportedEmpty = false;
};

class PatrolRunAction : public PatrolAction {
public:
  static constexpr float WalkSpeed = 1.0f;
  static constexpr float RunSpeed = 3.0f;

  using PatrolAction::PatrolAction;
  bool GetState() override;
};

class PatrolIfNotAttacked : public PatrolAction {
public:
  using PatrolAction::PatrolAction;
  bool GetState() override;

private:
  bool _isAttacked = false;
};

// Hurt: the unit's health differs from its maximum by more than 0.01.
bool IsHurt(const Models::ModelBase* model);

} // namespace Game::AI
