/*
 * Walks units by a two-part step: GetState settles the destination and says whether to walk, then
 * Run passes it to the navigation agent and detects arrival. The two halves share TargetPosition
 * and the agent's stopped flag, and a stopped agent on the mesh makes the base GetState drop the
 * target. That is why the chasing and guarding kinds set the target, resume the agent and only
 * then ask the base. When they decide against walking they halt the agent themselves, since Run is
 * then not meant to follow.
 */
#include "game/ai/MoveActions.h"

#include "game/ai/AttackAction.h"
#include "game/ai/UnitIndex.h"
#include "game/ai/UnitNavigation.h"
#include "game/ai/UnitQueries.h"
#include "game/combat/DestructibleModel.h"
#include "game/combat/HumanModel.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>

#include <limits>

namespace Game::AI {

// ---- MoveAction ------------------------------------------------------------------------------

MoveAction::MoveAction(Models::ModelBase* model)
    : AgentAction(model), _human(dynamic_cast<Models::HumanModel*>(model)),
      _agent(UnitNavigation::Agent(model)) {}

bool MoveAction::GetState() {
  Engine::NavMeshAgent* agent = Agent();
  // The flag counts only on the mesh, so a target given to an agent that is still off it stays
  // pending.
  if (agent && agent->IsOnNavMesh() && agent->IsStopped()) TargetPosition.reset();
  return TargetPosition.has_value();
}

void MoveAction::Run() {
  Engine::NavMeshAgent* agent = Agent();
  if (!agent) return;
  if (_human) _human->SetAnimState(Views::AnimStates::Walk);
  if (agent->IsOnNavMesh()) {
    if (agent->IsStopped()) agent->SetIsStopped(false);
    if (!TargetPosition) return;
    agent->SetDestination(*TargetPosition);
  }
  // The distance is a straight line with height included, and 0.4 from the target counts as
  // arrived. Stopping the agent is also what ends the move: the next GetState finds it stopped and
  // drops the target.
  if (TargetPosition && glm::length(agent->GetTransform()->Position() - *TargetPosition) < ArrivalDistance) {
    agent->SetIsStopped(true);
    agent->SetVelocity(Engine::Vector3(0.0f));
    if (_human) _human->SetAnimState(Views::AnimStates::Idle);
  }
}

void MoveAction::HaltIfMoving() {
  Engine::NavMeshAgent* agent = Agent();
  if (agent && !agent->IsStopped()) {
    agent->SetIsStopped(true);
    agent->SetVelocity(Engine::Vector3(0.0f));
  }
}

// ---- MoveToClosestDestructible ---------------------------------------------------------------

bool MoveToClosestDestructible::GetState() {
  // Cleared first, so TargetModel() is null after a step that finds no enemy or stands close
  // enough to one.
  _targetModel = nullptr;
  float distance = 0.0f;
  Models::DestructibleModel* closest = nullptr;
  AttackAction::GetClosestEnemy(Model, true, distance, closest);
  if (closest && distance > CloseEnough) {
    TargetPosition = UnitQueries::Position(closest);
    _targetModel = closest;
    // This has to precede the base call, where an agent still stopped from an earlier halt would
    // wipe the target just set.
    UnitNavigation::Resume(Agent());
    return MoveAction::GetState();
  }
  HaltIfMoving();
  return false;
}

// ---- MoveToClosestDestructibleInRange --------------------------------------------------------

bool MoveToClosestDestructibleInRange::GetState() {
  const Engine::Vector3 position = UnitQueries::Position(Model);
  // A length under 0.1 stands for a post not taken yet, so place and facing are recorded at the
  // first GetState, not in the constructor.
  if (glm::length(_initialPosition) < 0.1f) {
    _initialPosition = position;
    if (const Engine::Transform* transform = Model->Transform()) _initialrotation = transform->Rotation();
  }

  // The enemy nearest to the guard among those inside the guarded circle.
  Models::DestructibleModel* chosen = nullptr;
  float chosenDistance = std::numeric_limits<float>::max();
  const auto& registry = UnitQueries::Registry();
  if (const UnitIndex& index = UnitIndex::Shared(); index.Covers(registry)) {
    uint32_t chosenOrder = std::numeric_limits<uint32_t>::max();
    // The index holds the registry's first Built() entries; units added after that are scanned
    // here one by one.
    for (size_t i = index.Built(); i < registry.size(); ++i) {
      Models::DestructibleModel* enemy = UnitQueries::AsEnemy(Model, registry[i].get());
      if (!enemy || !(glm::length(UnitQueries::Position(enemy) - _initialPosition) < _range)) continue;
      const float distance = glm::length(UnitQueries::FeetPosition(enemy) - position);
      if (distance < chosenDistance) {
        chosenDistance = distance;
        chosenOrder = static_cast<uint32_t>(i);
        chosen = enemy;
      }
    }
    index.ForEachNear(
        _initialPosition.x, _initialPosition.z, _range, UnitIndex::HostileTo(Model->Side.Value()),
        [&](const UnitIndex::Entry& e) {
          Models::DestructibleModel* enemy = UnitQueries::AsEnemy(Model, e.Model);
          // The query is given only x and z, so the exact test with height is made again.
          if (!enemy || !(glm::length(UnitQueries::Position(enemy) - _initialPosition) < _range)) return;
          const float distance = glm::length(UnitQueries::FeetPosition(enemy) - position);
          // On equal distances the lower registry order wins, which matches the plain scan below.
          // Of two enemies at 3.0 with orders 4 and 9, number 4 is chosen whichever is visited
          // first.
          if (distance < chosenDistance || (distance == chosenDistance && e.Order < chosenOrder)) {
            chosenDistance = distance;
            chosenOrder = e.Order;
            chosen = enemy;
          }
        });
  } else {
    for (const auto& entry : registry) {
      Models::DestructibleModel* enemy = UnitQueries::AsEnemy(Model, entry.get());
      if (!enemy || !(glm::length(UnitQueries::Position(enemy) - _initialPosition) < _range)) continue;
      const float distance = glm::length(UnitQueries::FeetPosition(enemy) - position);
      if (distance < chosenDistance) {
        chosenDistance = distance;
        chosen = enemy;
      }
    }
  }

  Engine::Vector3 target;
  // An enemy in the circle outranks the way home: with one 0.2 away the guard halts even if he is
  // 4 from his post.
  if (chosen && chosenDistance > MoveToClosestDestructible::CloseEnough) {
    target = UnitQueries::Position(chosen);
  } else if (!chosen && glm::length(position - _initialPosition) > MoveToClosestDestructible::CloseEnough) {
    target = _initialPosition;
  } else {
    HaltIfMoving();
    return false;
  }
  TargetPosition = target;
  UnitNavigation::Resume(Agent());
  return MoveAction::GetState();
}

void MoveToClosestDestructibleInRange::Run() {
  Engine::NavMeshAgent* agent = Agent();
  // This must run before MoveAction::Run, which stops the agent at the same distance; afterwards
  // the stopped test would fail and the facing would not be restored.
  if (TargetPosition && agent && agent->IsOnNavMesh() && !agent->IsStopped() &&
      glm::length(agent->GetTransform()->Position() - *TargetPosition) < ArrivalDistance) {
    // Back at the post (or at any target): face the way the guard faced at first.
    agent->UpdateRotation = false;
    agent->GetTransform()->SetRotation(_initialrotation);
    agent->UpdateRotation = true;
  }
  MoveAction::Run();
}

} // namespace Game::AI
