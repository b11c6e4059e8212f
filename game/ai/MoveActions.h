#pragma once
// Walking actions: to a point set from outside (a door's move point), to the closest reachable
// enemy, and guarding the starting post (chase enemies that come within 5 of it, else go back and
// face the way the guard first faced).
#include "game/ai/AgentAction.h"

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <memory>
#include <optional>

namespace Engine {
class NavMeshAgent;
}
namespace Models {
class DestructibleModel;
class HumanModel;
} // namespace Models

namespace Game::AI {

class MoveAction : public AgentAction {
public:
  // Closer than this to the target, the walk is over.
  static constexpr float ArrivalDistance = 0.5f;

  explicit MoveAction(Models::ModelBase* model);

  // Any other action that stopped the navigation agent also cancels a pending move here.
  bool GetState() override;
  void Run() override;
  void SetMoveTarget(const std::optional<Engine::Vector3>& target) { TargetPosition = target; }

  std::optional<Engine::Vector3> TargetPosition;
  Engine::NavMeshAgent* Agent() const { return _agent.Get(); }

protected:
  Models::HumanModel* Human() const { return _human; }
  // Stops a moving agent and zeroes its velocity.
  void HaltIfMoving();

private:
  Models::HumanModel* _human = nullptr;
  Engine::Ref<Engine::NavMeshAgent> _agent;
};

class MoveToClosestDestructible : public MoveAction {
public:
  // Within this of the enemy the unit does not walk (an attack is expected to take over).
  static constexpr float CloseEnough = 0.25f;

  using MoveAction::MoveAction;
  bool GetState() override;

  Models::DestructibleModel* TargetModel() const { return _targetModel; }

private:
  Models::DestructibleModel* _targetModel = nullptr;
};

class MoveToClosestDestructibleInRange : public MoveAction {
public:
  using MoveAction::MoveAction;
  bool GetState() override;
  void Run() override;

  const Engine::Vector3& InitialPosition() const { return _initialPosition; }
  float Range() const { return _range; }

private:
  float _range = 5.0f;
  Engine::Vector3 _initialPosition{0.0f};
  Engine::Quaternion _initialrotation = Engine::Quat::Identity();
};

} // namespace Game::AI
